// The bitmap figure, the bitmap LED and the bitmap LED control: state pictures copied
// onto the layer's surface, redrawn when the shown picture changes, regions from them,
// and a control torn down inside a form.
#include "TessenTest.h"

#include <vessa/Component/LED/BmpLED.h>
#include <vessa/Component/TBmpLEDCtrl.h>
#include <vessa/Graphics/Figure/BmpFigure.h>

#include <vcl/ExtCtrls.h>

#include <gtest/gtest.h>

namespace {

using tessentest::assertionPattern;
using tessentest::Grid;
using tessentest::LayerFixture;
using tessentest::readGrid;
using tessentest::sameGrid;
using vessa::StdPainter;

// File names the death tests hand to assertionPattern together with the asserted expression and a
// number; the mixed slashes belong to the expected text.
const char* const kBmpFigure = "..\\..\\TESSEN\\INCLUDE\\vessa/Graphics/Figure/BmpFigure";
const char* const kBmpLED = "..\\..\\TESSEN\\INCLUDE\\vessa/Component/LED/BmpLED";
const char* const kCtrlSource = "Tessen\\include\\vessa\\Component\\Source\\TBmpLEDCtrl";

// A w x h 24-bit bitmap of one colour.
void solid(TBitmap& bmp, int w, int h, TColor colour) {
    bmp.SetPixelFormat(pf24bit);
    bmp.SetSize(w, h);
    bmp.Canvas()->Brush()->SetColor(colour);
    bmp.Canvas()->FillRect(Rect(0, 0, w, h));
}

// The picture bitmap of the control's image on the form.
TBitmap* surfaceOf(TWinControl* parent) {
    // A TImage has no window of its own but is still listed among the parent's controls. The first
    // one found is taken, so a form with several images would make the result depend on their
    // order; null when there is none.
    for (int i = 0; i < parent->ControlCount(); ++i)
        if (auto* image = dynamic_cast<TImage*>(parent->Controls(i))) return image->Picture()->Bitmap();
    return nullptr;
}

TEST(BitmapFigureTest, DrawsItsOwnCopyAtItsPositionAndErasesItsRectangle) {
    LayerFixture f(6, 4);
    vessa::TBitmapFigure<StdPainter> figure(f.painter.get());
    EXPECT_EQ(figure.Width(), 0);
    EXPECT_EQ(figure.Height(), 0);
    figure.Draw();
    figure.Erase();
    TBitmap empty;
    figure.SetBitmap(&empty);
    figure.Draw();
    EXPECT_TRUE(sameGrid(readGrid(f.surface()), Grid(4, std::string(6, 'W')))) << "nothing to draw";

    TBitmap picture;
    solid(picture, 3, 2, clRed);
    figure.SetBitmap(&picture);
    solid(picture, 3, 2, clBlue);  // the figure holds a copy
    figure.MoveBy(2, 1);
    EXPECT_EQ(figure.Left(), 2);
    EXPECT_EQ(figure.Top(), 1);
    EXPECT_EQ(figure.Width(), 3);
    figure.Draw();
    // The 3 x 2 picture at (2, 1) covers columns 2 to 4 of rows 1 and 2, in red although the
    // source is blue by now.
    EXPECT_TRUE(sameGrid(readGrid(f.surface()), {"WWWWWW", "WWRRRW", "WWRRRW", "WWWWWW"}));
    f.layer->SetBackgroundColor(vessa::Color(0, 255, 0));
    // From (2, 1) to (3, 2), so Erase fills columns 3 to 5 of rows 2 and 3 with the new
    // background. Moving alone erases nothing: red stays in row 1 and in column 2 of row 2.
    figure.MoveBy(1, 1);
    figure.Erase();
    EXPECT_TRUE(sameGrid(readGrid(f.surface()), {"WWWWWW", "WWRRRW", "WWRGGG", "WWWGGG"}));
}

TEST(BitmapLEDTest, StatesCopyTheirPictureIntoTheFigure) {
    LayerFixture f(4, 2);
    TBitmap red, blue;
    solid(red, 2, 2, clRed);
    solid(blue, 4, 1, clBlue);
    // The null entry gives state 1 an empty bitmap rather than dropping the state, so blue keeps
    // index 2.
    TBitmap* pictures[] = {&red, nullptr, &blue};
    vessa::TBitmapLED<StdPainter> led(1, 0, pictures, pictures + 3, f.painter.get());
    EXPECT_EQ(led.StateCount(), 3);
    EXPECT_EQ(led.State(), 0);
    EXPECT_EQ(led.Width(), 2);
    EXPECT_NE(led.Bitmap(0), &red) << "the LED keeps copies";
    EXPECT_TRUE(led.Bitmap(1)->Empty());
    led.Figure()->Draw();
    EXPECT_TRUE(sameGrid(readGrid(f.surface()), {"WRRW", "WRRW"}));
    led.SetState(2);
    EXPECT_EQ(led.Width(), 4);
    EXPECT_EQ(led.Height(), 1);
    led.Figure()->Draw();
    // Drawn from column 1, the 4 pixel wide picture is cut at the surface's right edge, leaving
    // three columns; it is one row high, so row 1 keeps the red.
    EXPECT_TRUE(sameGrid(readGrid(f.surface()), {"WBBB", "WRRW"}));

    led.DeleteBitmap(1);
    EXPECT_EQ(led.StateCount(), 2);
    EXPECT_EQ(led.Bitmap(1)->Width(), 4) << "later pictures move down";
}

TEST(BitmapLEDDeathTest, IndexesOutsideThePicturesAbort) {
    LayerFixture f(4, 2);
    TBitmap* none[] = {nullptr, nullptr};
    vessa::TBitmapLED<StdPainter> led(0, 0, none, none + 2, f.painter.get());
    // EXPECT_DEATH runs its statement in a child process, so this process's LED is unchanged and
    // can serve the next check. With two pictures the valid indexes are 0 and 1, which makes 2 the
    // first one past the end.
    EXPECT_DEATH(led.SetState(2), assertionPattern("state >= 0 && state < StateCount()", kBmpLED, 115));
    EXPECT_DEATH(led.Bitmap(2), assertionPattern("index < (int) m_bitmaps.size()", kBmpLED, 218));
    EXPECT_DEATH(led.Bitmap(-1), assertionPattern("index >= 0", kBmpLED, 218));
    EXPECT_DEATH(led.DeleteBitmap(2), assertionPattern("index >= 0 && index < (int) m_bitmaps.size()", kBmpLED, 289));
    // An empty range leaves no picture for the initial state 0, so the constructor itself fails
    // the check 0 < 0.
    EXPECT_DEATH(vessa::TBitmapLED<StdPainter>(0, 0, none, none, f.painter.get()),
                 assertionPattern("state >= 0 && state < StateCount()", kBmpLED, 115));
    // The shown picture deleted: the state no longer names one.
    led.SetState(1);
    // DeleteBitmap leaves the state at 1 while the count falls to 1, so the next Update() checks 1
    // < 1 and aborts.
    led.DeleteBitmap(1);
    EXPECT_DEATH(led.Update(), assertionPattern("m_state >= 0 && m_state < StateCount()", kBmpLED, 87));
    // A null painter is accepted at construction; the check comes with drawing and erasing.
    vessa::TBitmapFigure<StdPainter> figure(nullptr);
    EXPECT_DEATH(figure.Draw(), assertionPattern("m_painterPtr", kBmpFigure, 123));
    EXPECT_DEATH(figure.Erase(), assertionPattern("m_painterPtr", kBmpFigure, 136));
}

struct BmpLEDCtrlTest : ::testing::Test {
    BmpLEDCtrlTest() : form(Create<TForm>(nullptr)), ctrl(form.get(), form.get(), 3) {
        form->SetBounds(10, 10, 120, 90);
    }
    TBitmap* surface() { return surfaceOf(form.get()); }

    // Declared before ctrl, which needs the form in its constructor and is destroyed first, while
    // the form still exists.
    std::unique_ptr<TForm> form;
    vessa::TBmpLEDCtrl ctrl;
};

TEST_F(BmpLEDCtrlTest, ANewControlHasEmptyDistinctPictures) {
    EXPECT_EQ(ctrl.StateCount(), 3);
    EXPECT_EQ(ctrl.State(), 0);
    EXPECT_EQ(ctrl.Width(), 0);
    EXPECT_EQ(ctrl.Height(), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(ctrl.GetBitmap(i)->Empty()) << i;
        for (int j = 0; j < i; ++j) EXPECT_NE(ctrl.GetBitmap(i), ctrl.GetBitmap(j));
    }
    EXPECT_EQ(ctrl.GetCanvas(), surface()->Canvas());
}

TEST_F(BmpLEDCtrlTest, SetStateDrawsThePictureAtTheCorner) {
    TBitmap red, blue, green;
    solid(red, 4, 3, clRed);
    solid(blue, 4, 3, clBlue);
    solid(green, 2, 2, clLime);
    ctrl.Resize(4, 3);
    ctrl.SetBitmap(&red, 0);
    ctrl.SetBitmap(&blue, 1);
    ctrl.SetBitmap(&green, 2);
    // State 0 is the initial state, so setting its picture drew at once, while blue and green were
    // stored without being shown.
    EXPECT_TRUE(sameGrid(readGrid(surface()), {"RRRR", "RRRR", "RRRR"})) << "changing state 0's picture";
    // Yellow occurs in none of the pictures, so a redraw would show against it.
    ctrl.GetCanvas()->Brush()->SetColor(clYellow);
    ctrl.GetCanvas()->FillRect(Rect(0, 0, 4, 3));
    ctrl.SetState(0);
    EXPECT_TRUE(sameGrid(readGrid(surface()), {"YYYY", "YYYY", "YYYY"})) << "the shown state drew again";
    ctrl.SetState(1);
    EXPECT_TRUE(sameGrid(readGrid(surface()), {"BBBB", "BBBB", "BBBB"}));
    ctrl.SetState(2);  // smaller: the rest stays
    // The 2 x 2 green picture covers its own area only; the blue beyond it remains and the
    // control's width stays 4.
    EXPECT_TRUE(sameGrid(readGrid(surface()), {"GGBB", "GGBB", "BBBB"}));
    EXPECT_EQ(ctrl.Width(), 4);

    ctrl.MoveBy(5, 6);
    EXPECT_EQ(ctrl.Left(), 5);
    EXPECT_EQ(ctrl.Top(), 6);
}

TEST_F(BmpLEDCtrlTest, AChangedPictureIsRedrawnOnlyWhileItIsShown) {
    form->Show();
    ctrl.Resize(4, 2);
    TBitmap red, blue;
    solid(red, 4, 2, clRed);
    solid(blue, 4, 2, clBlue);
    ctrl.SetState(2);
    ctrl.SetBitmap(&red, 2);
    EXPECT_TRUE(sameGrid(readGrid(surface()), {"RRRR", "RRRR"}));
    vcl::unique_hdc_window dc(form->Handle());
    // Read from the form's window rather than the bitmap, and without running the message loop, so
    // the repaint has to happen inside SetBitmap; this needs the form to be shown.
    EXPECT_EQ(GetPixel(dc.get(), 1, 1), RGB(255, 0, 0)) << "the image was not repainted";
    // Painted over, so that a redraw of either picture would show.
    ctrl.GetCanvas()->Brush()->SetColor(clYellow);
    ctrl.GetCanvas()->FillRect(Rect(0, 0, 4, 2));
    ctrl.SetBitmap(&blue, 1);
    EXPECT_TRUE(sameGrid(readGrid(surface()), {"YYYY", "YYYY"})) << "a picture not shown was drawn";
    // A picture changed in place fires its OnChange, as the control's owner would.
    ctrl.GetBitmap(2)->Canvas()->SetPixel(0, 0, clBlue);
    // One changed pixel brings back the whole picture: the yellow is gone and only (0, 0) is blue.
    EXPECT_TRUE(sameGrid(readGrid(surface()), {"BRRR", "RRRR"}));
    ctrl.SetState(1);
    EXPECT_TRUE(sameGrid(readGrid(surface()), {"BBBB", "BBBB"}));
}

TEST_F(BmpLEDCtrlTest, TransparentColourAndRegion) {
    ctrl.SetTransparentColor(clBtnFace);
    // clBtnFace names a system colour, so both getters must give the colour it stands for at
    // present; clFuchsia is a plain colour and comes back as set.
    EXPECT_EQ(static_cast<COLORREF>(surface()->TransparentColor()), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(static_cast<COLORREF>(ctrl.GetTransparentColor()), GetSysColor(COLOR_BTNFACE));
    ctrl.SetTransparentColor(clFuchsia);
    EXPECT_EQ(ctrl.GetTransparentColor(), clFuchsia);
    ctrl.SetTransparent(true);
    EXPECT_TRUE(ctrl.GetTransparent());

    TBitmap picture;
    solid(picture, 3, 2, clRed);
    picture.Canvas()->SetPixel(1, 0, clFuchsia);
    picture.Canvas()->SetPixel(2, 1, clFuchsia);
    ctrl.SetBitmap(&picture, 1);
    vessa::WinRegion region;
    // State 1 is asked for while state 0 is shown. The region leaves out the pixels in the
    // transparent colour, here (1, 0) and (2, 1), and the stored picture keeps them.
    ctrl.GetRegion(region, 1);
    const bool inside[2][3] = {{true, false, true}, {true, true, false}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(region.Contains(x, y), inside[y][x]) << x << ", " << y;
    EXPECT_TRUE(sameGrid(readGrid(ctrl.GetBitmap(1)), {"RMR", "RRM"}));
}

TEST(BmpLEDCtrlDeathTest, BrokenIndexesAbort) {
    std::unique_ptr<TForm> form(Create<TForm>(nullptr));
    EXPECT_DEATH(vessa::TBmpLEDCtrl(form.get(), form.get(), 0), assertionPattern("stateCount > 0", kCtrlSource, 21));
    vessa::TBmpLEDCtrl ctrl(form.get(), form.get(), 3);
    EXPECT_DEATH(ctrl.SetState(3), assertionPattern("state >= 0 && state < StateCount()", kBmpLED, 115));
    EXPECT_DEATH(ctrl.GetBitmap(3), assertionPattern("index < (int) m_bitmaps.size()", kBmpLED, 218));
    EXPECT_DEATH(ctrl.SetBitmap(nullptr, -1), assertionPattern("index >= 0", kBmpLED, 218));
}

// A windowed control that owns a bitmap LED control, as the skinned controls do.
class LEDHolder : public TWinControl {
public:
    // Null for the image's owner or parent means the holder itself.
    LEDHolder(TComponent* owner, TWinControl* parent, TComponent* imageOwner, TWinControl* imageParent)
        : TWinControl(owner) {
        // Done before the control is made, so on a shared parent the image becomes the later
        // child.
        SetParent(parent);
        led = std::make_unique<vessa::TBmpLEDCtrl>(imageOwner ? imageOwner : this, imageParent ? imageParent : this, 2);
        TBitmap picture;
        solid(picture, 5, 5, clRed);
        led->Resize(5, 5);
        led->SetBitmap(&picture, 0);
    }
    // As a member it is destroyed before the TWinControl base, which still owns the image when no
    // other owner was given.
    std::unique_ptr<vessa::TBmpLEDCtrl> led;
};

TEST(BmpLEDCtrlTeardownTest, AFormTearsDownItsControlsWhateverOwnsTheImage) {
    // The image owned and shown by the form: the form deletes the image (its later child)
    // before the holder, whose control then must not touch it.
    {
        std::unique_ptr<TForm> form(Create<TForm>(nullptr));
        form->SetBounds(0, 0, 60, 40);
        new LEDHolder(form.get(), form.get(), form.get(), form.get());
        form->Show();
        EXPECT_EQ(form->ControlCount(), 2);
    }
    // The image owned by the holder and shown on it.
    {
        std::unique_ptr<TForm> form(Create<TForm>(nullptr));
        auto* holder = new LEDHolder(form.get(), form.get(), nullptr, nullptr);
        EXPECT_EQ(holder->ControlCount(), 1);
        EXPECT_EQ(holder->ComponentCount(), 1);
        form->Show();
    }
    // The control deleted before its owner: it frees its image.
    std::unique_ptr<TForm> form(Create<TForm>(nullptr));
    auto* holder = new LEDHolder(form.get(), form.get(), form.get(), form.get());
    // Counts the holder and the image; reset() must take away the image alone, leaving the holder
    // as the form's one control.
    const int components = form->ComponentCount();
    holder->led.reset();
    EXPECT_EQ(form->ComponentCount(), components - 1);
    EXPECT_EQ(form->ControlCount(), 1);
}

}  // namespace

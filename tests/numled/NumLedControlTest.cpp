// The numeric LED display control: its image kept at its bounds, on its parent and as
// visible as it is; KeepRatio; values of the other kind; its colours object; and an
// image destroyed before the control.
#include "NumLedTest.h"

#include <TyNumLED.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using numledtest::States;
using numledtest::statesOf;

// The control's image: the one component it owns.
TImage* imageOf(TyNumLed* led) {
    // Gives null once the image has been destroyed, or if the control owns anything besides it.
    return led->ComponentCount() == 1 ? dynamic_cast<TImage*>(led->Components(0)) : nullptr;
}

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A display control on a form of its own.
struct ControlFixture {
    // The form must exist before the control that it owns. Members are initialised in declaration
    // order, so form has to stay declared ahead of led.
    ControlFixture() : form(Create<TForm>(nullptr)), led(new TyNumLed(form.get())) { led->SetParent(form.get()); }
    // Looked up on every call, so a test that deletes the image is not left with a stale pointer
    // from here.
    TImage* image() { return imageOf(led); }
    States states() { return statesOf(*led->Engine()); }

    std::unique_ptr<TForm> form;
    TyNumLed* led;  // owned by the form
};

TEST(NumLedControlTest, ANewControl) {
    ControlFixture f;
    EXPECT_EQ(f.led->GetFormat(), "8888");
    EXPECT_EQ(f.led->GetType(), nledFloat);
    EXPECT_EQ(f.led->GetStyle(), nledRectangle7_s);
    EXPECT_FALSE(f.led->GetZeroLeading());
    EXPECT_FALSE(f.led->GetTransparent());
    EXPECT_FALSE(f.led->GetKeepRatio());
    EXPECT_EQ(f.led->LedColors()->LightColor(), TColor(0x000AF00A));
    EXPECT_EQ(f.led->LedColors()->DarkColor(), TColor(0x003E260E));
    EXPECT_EQ(f.led->LedColors()->BackgroundColor(), clBlack);
    EXPECT_EQ(f.led->LedColors()->TransparentColor(), clBlack);
    ASSERT_NE(f.image(), nullptr);
    EXPECT_EQ(f.image()->Parent(), f.form.get());

    f.led->SetBounds(10, 20, 72, 22);
    // The value starts at zero and leading zeros are off: three blank cells (state 0), then the
    // digit 0, which is state 1.
    EXPECT_EQ(f.states(), (States{0, 0, 0, 1}));
    // The image is a sibling on the form, not a child of the control, so its rectangle is in form
    // coordinates: 10 + 72 = 82 and 20 + 22 = 42.
    EXPECT_TRUE(sameRect(f.image()->BoundsRect(), RECT{10, 20, 82, 42}));
    EXPECT_EQ(f.image()->Picture()->Bitmap()->Canvas()->Pixel(58, 2), TColor(0x000AF00A))
        << "the last cell's top bar, lit";
}

TEST(NumLedControlTest, KeepRatioGivesTheControlTheRowsProportions) {
    ControlFixture f;
    f.led->SetBounds(10, 20, 144, 100);
    EXPECT_TRUE(sameRect(f.led->BoundsRect(), RECT{10, 20, 154, 120})) << "stretched";

    // Four digits have the proportions 72 x 22. In 144 x 100 the width is the tighter limit, at a
    // scale of 2, so the height shrinks to 44 and the bottom edge moves to 20 + 44 = 64.
    f.led->SetKeepRatio(true);
    EXPECT_TRUE(sameRect(f.led->BoundsRect(), RECT{10, 20, 154, 64})) << "fitted at once";
    EXPECT_TRUE(sameRect(f.image()->BoundsRect(), RECT{10, 20, 154, 64}));
    f.led->SetBounds(10, 20, 144, 100);
    EXPECT_TRUE(sameRect(f.led->BoundsRect(), RECT{10, 20, 154, 64}));

    // A format changed and changed back leaves the size as it was.
    for (const char* format : {"88.8", "8888"}) {
        // The size is checked after both formats, so the step through 88.8 must not resize the
        // control either.
        f.led->SetFormat(format);
        EXPECT_TRUE(sameRect(f.led->BoundsRect(), RECT{10, 20, 154, 64})) << format;
        EXPECT_TRUE(sameRect(f.image()->BoundsRect(), RECT{10, 20, 154, 64})) << format;
    }
    f.led->SetFormat("88");
    // Two digits are 36 x 22. Now the height is the tighter limit, again at a scale of 2, which
    // gives 72 x 44 and a right edge of 10 + 72 = 82.
    f.led->SetBounds(10, 20, 144, 44);
    EXPECT_TRUE(sameRect(f.led->BoundsRect(), RECT{10, 20, 82, 64})) << "bounds applied again fit the row";

    // The width of 144 asked for earlier does not come back; a caller who wants it has to set the
    // bounds again.
    f.led->SetKeepRatio(false);
    EXPECT_TRUE(sameRect(f.led->BoundsRect(), RECT{10, 20, 82, 64})) << "the fitted size stays";
}

TEST(NumLedControlTest, ValuesOfTheOtherKindAreIgnored) {
    ControlFixture f;
    // The control is of the float type here, so the date is dropped without an error and the cells
    // go on showing zero.
    f.led->SetValue(TDateTime(EncodeDate(2009, 3, 7)));
    EXPECT_EQ(f.states(), (States{0, 0, 0, 1}));
    f.led->SetType(nledTime);
    double v = 0;
    // The argument's type picks the overload, and the one that does not match the control's type
    // reports false.
    EXPECT_FALSE(f.led->GetValue(v));
    TDateTime t;
    EXPECT_TRUE(f.led->GetValue(t));
}

TEST(NumLedControlTest, LedColorsAreAssignedThroughTheTargetsSetters) {
    ControlFixture f;
    f.led->SetBounds(0, 0, 72, 22);
    auto* other = new TyNumLed(f.form.get());
    other->SetParent(f.form.get());
    other->SetBounds(0, 30, 72, 22);
    // An 8 lights all seven segments of the last cell, while the blank cells before it show their
    // segments in the dark colour. That gives the pixel checks below a lit, an unlit and a
    // background spot.
    other->SetValue(8.0);
    f.led->LedColors()->SetLightColor(clRed);
    f.led->LedColors()->SetDarkColor(clBlue);
    f.led->LedColors()->SetBackgroundColor(clWhite);
    f.led->LedColors()->SetTransparentColor(clLime);

    other->SetLedColors(f.led->LedColors());
    EXPECT_EQ(other->LedColors()->LightColor(), clRed);
    EXPECT_EQ(other->LedColors()->DarkColor(), clBlue);
    EXPECT_EQ(other->LedColors()->BackgroundColor(), clWhite);
    EXPECT_EQ(other->LedColors()->TransparentColor(), clLime);
    TCanvas* canvas = imageOf(other)->Picture()->Bitmap()->Canvas();
    EXPECT_EQ(canvas->Pixel(58, 2), clRed) << "the target redrawn";
    EXPECT_EQ(canvas->Pixel(4, 2), clBlue);
    EXPECT_EQ(canvas->Pixel(0, 0), clWhite);

    TFont font;
    // The colours object can be assigned to another control's colours but not to an unrelated
    // class; the VCL reports such an assignment with EConvertError.
    EXPECT_THROW(font.Assign(f.led->LedColors()), EConvertError);
}

TEST(NumLedControlTest, SystemColoursAreKeptAsSet) {
    ControlFixture f;
    f.led->SetBounds(0, 0, 72, 22);
    f.led->SetValue(8.0);
    f.led->LedColors()->SetLightColor(clBtnFace);
    EXPECT_EQ(f.led->LedColors()->LightColor(), clBtnFace);
    // The property returns the symbolic system colour, while the bitmap holds the RGB value that
    // it currently stands for.
    EXPECT_EQ(COLORREF(f.image()->Picture()->Bitmap()->Canvas()->Pixel(58, 2)), GetSysColor(COLOR_BTNFACE));
}

TEST(NumLedControlTest, VisibilityReachesTheImage) {
    ControlFixture f;
    f.led->SetVisible(false);
    EXPECT_FALSE(f.image()->Visible());
    f.led->SetVisible(true);
    EXPECT_TRUE(f.image()->Visible());
}

// The parent's destructor deletes its controls, the image among them, in its own order.
TEST(NumLedControlTest, AnImageDestroyedFirstIsForgotten) {
    ControlFixture f;
    f.led->SetBounds(0, 0, 72, 22);
    // Deleting a component removes it from its owner's list, which the count below confirms. The
    // calls that follow then run through the control with no image to draw on or move.
    delete f.image();
    ASSERT_EQ(f.led->ComponentCount(), 0);

    f.led->SetBounds(5, 5, 144, 44);
    f.led->SetFormat("88.8");
    f.led->SetValue(1.5);
    f.led->On(0);
    f.led->LedColors()->SetLightColor(clRed);
    f.led->LedColors()->SetBackgroundColor(clWhite);
    f.led->SetVisible(false);
    f.led->Repaint();
    auto panel = std::make_unique<TPanel>(nullptr);
    // This changes the parent but not the owner, which is still the form. The control then has to
    // leave both lists when it is deleted.
    f.led->SetParent(panel.get());
    EXPECT_EQ(f.led->GetFormat(), "88.8");
    // The cells are tracked without an image too: On(0) comes after the value 1.5 and leaves the
    // digit cells at 11 and the point's cell at 1.
    EXPECT_EQ(f.states(), (States{11, 11, 1, 11}));
    delete f.led;
    EXPECT_EQ(panel->ControlCount(), 0);
}

TEST(NumLedControlTest, DestroyingTheControlTakesItsImage) {
    ControlFixture f;
    // The form outlives this delete and destroys whatever it still lists, so a control or image
    // left in its lists would be destroyed a second time.
    delete f.led;
    EXPECT_EQ(f.form->ControlCount(), 0);
    EXPECT_EQ(f.form->ComponentCount(), 0);
}

}  // namespace

// The captioned button and brick: the caption's colour per state, its displacement
// by a press, its rectangle after a resize, and redrawing after bitmap and font
// changes.
#include "PackTest.h"
#include "TyBrickTx.h"
#include "TyButtonTx.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using packtest::PackForm;
using packtest::solid;
using packtest::surface;

// How many pixels of the control's picture have the colour.
int count(TyCustomControl* control, COLORREF color) {
    // Counts exact matches only, so a pixel blended at a letter's edge is not counted. Callers
    // therefore ask for more than a few pixels and not for an exact number.
    TBitmap* b = surface(control);
    int n = 0;
    for (int y = 0; y < b->Height(); ++y)
        for (int x = 0; x < b->Width(); ++x) n += ColorToRGB(b->Canvas()->Pixel(x, y)) == color;
    return n;
}

// The left and top edges of the pixels that are not white.
std::pair<int, int> inkCorner(TyCustomControl* control) {
    TBitmap* b = surface(control);
    // The two minima are independent and may come from different pixels. An all-white picture
    // returns (width, height), a point outside it.
    int left = b->Width(), top = b->Height();
    for (int y = 0; y < b->Height(); ++y)
        for (int x = 0; x < b->Width(); ++x)
            if (b->Canvas()->Pixel(x, y) != clWhite) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
    return {left, top};
}

// A control with white 60 x 24 bitmaps for states 0 to `states` - 1 and a black caption. The white
// faces matter: inkCorner takes whatever is not white for the caption.
template <class T>
T* captioned(PackForm& f, int states) {
    auto* control = f.add<T>();
    control->Font()->SetName("Arial");
    control->Font()->SetSize(10);
    control->Font()->SetStyle({fsBold});
    control->Font()->SetColor(clBlack);
    TBitmap white;
    solid(white, 60, 24, clWhite);
    for (int i = 0; i < states; ++i) control->SetBitmap(&white, i);
    control->SetCaption("HH");
    return control;
}

constexpr int kInk = 10;  // pixels of a caption's colour that show it is there

TEST(ButtonTx, TheCaptionTakesItsStatesColour) {
    PackForm f;
    auto* button = captioned<TyButtonTx>(f, 4);
    button->FontColors()->SetSunken(clRed);
    button->FontColors()->SetFocused(clBlue);
    struct Case {
        int state;
        COLORREF color;
    };
    // State 0 takes the font's black, 1 and 2 the colours set above, and 3, for which none was
    // set, the system's grey text colour.
    const Case cases[] = {
        {0, RGB(0, 0, 0)}, {1, RGB(255, 0, 0)}, {2, RGB(0, 0, 255)}, {3, GetSysColor(COLOR_GRAYTEXT)}};
    for (const Case& c : cases) {
        button->ShowBitmap(c.state);
        EXPECT_GT(count(button, c.color), kInk) << c.state;
        // In the other states no black may remain, which shows that the old caption is wiped and
        // not drawn over. State 0 is left out because black is its own colour.
        if (c.state != 0) {
            EXPECT_EQ(count(button, RGB(0, 0, 0)), 0) << c.state;
        }
    }
    // clNoStateColor takes the sunken colour away again, so state 1 falls back to the font, while
    // the disabled colour set next replaces the system's grey.
    button->FontColors()->SetSunken(clNoStateColor);
    button->FontColors()->SetDisabled(clLime);
    button->ShowBitmap(1);
    EXPECT_GT(count(button, RGB(0, 0, 0)), kInk) << "no sunken colour: the font's";
    button->ShowBitmap(3);
    EXPECT_GT(count(button, RGB(0, 255, 0)), kInk);
}

TEST(ButtonTx, APressMovesTheCaptionForOneDrawing) {
    PackForm f;
    auto* button = captioned<TyButtonTx>(f, 4);
    // The corner at rest, against which the later positions are measured.
    const auto [left, top] = inkCorner(button);
    f.mouse(button, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    EXPECT_EQ(inkCorner(button), std::make_pair(left + 1, top + 1));
    button->Repaint();  // still held: drawn in place
    EXPECT_EQ(inkCorner(button), std::make_pair(left, top));
    f.mouse(button, WM_LBUTTONUP, 5, 5);
    EXPECT_EQ(inkCorner(button), std::make_pair(left, top));

    button->SetDisp(10, 0);
    EXPECT_EQ(inkCorner(button), std::make_pair(left, top)) << "shows at the next press";
    f.mouse(button, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    // The caption moves by half the displacement: 10 / 2 = 5 to the right, and nothing downwards.
    EXPECT_EQ(inkCorner(button), std::make_pair(left + 5, top));
    f.mouse(button, WM_LBUTTONUP, 5, 5);
}

TEST(ButtonTx, TheCaptionStaysWhenTheShownStatesBitmapChanges) {
    PackForm f;
    auto* button = captioned<TyButtonTx>(f, 4);
    button->FontColors()->SetFocused(clBlue);
    button->ShowBitmap(2);
    TBitmap yellow;
    solid(yellow, 60, 24, clYellow);
    button->Appearance()->SetFocusedBmp(&yellow);
    // The face has 60 x 24 = 1440 pixels, so more than 100 yellow ones show the new bitmap; the
    // blue count below shows that the caption was drawn on it again.
    EXPECT_GT(count(button, RGB(255, 255, 0)), 100);
    EXPECT_GT(count(button, RGB(0, 0, 255)), kInk);
}

TEST(ButtonTx, TheTextRectangleFollowsTheSizeTheControlKeeps) {
    PackForm f;
    auto* button = captioned<TyButtonTx>(f, 1);
    EXPECT_EQ(button->TextRect().Right, 60);
    // The control takes the new place but keeps its bitmap's size, and the text rectangle has to
    // follow that kept size, not the 200 x 100 asked for.
    button->SetBounds(3, 4, 200, 100);
    EXPECT_EQ(button->Width(), 60);
    // Held by reference on purpose: after SetTextBounds the same `r` is read again and must show
    // the new values.
    const TRect& r = button->TextRect();
    EXPECT_EQ((std::vector<int>{r.Left, r.Top, r.Right, r.Bottom}), (std::vector<int>{0, 0, 60, 24}));
    // The arguments are left, top, width and height, so the right edge is 10 + 40 = 50 and the
    // bottom 5 + 20 = 25.
    button->SetTextBounds(10, 5, 40, 20);
    EXPECT_EQ((std::vector<int>{r.Left, r.Top, r.Right, r.Bottom}), (std::vector<int>{10, 5, 50, 25}));
}

TEST(ButtonTx, AFontChangeRedrawsAndStillReachesThePlatform) {
    PackForm f;
    auto* button = f.add<TyButtonTx>();
    EXPECT_TRUE(button->ParentFont());
    // Changing the font must also clear ParentFont. If the control's own reaction to the change
    // replaced the platform's, the flag would stay true.
    button->Font()->SetColor(clBlue);
    EXPECT_FALSE(button->ParentFont()) << "the platform's own handler ran";
    TBitmap white;
    solid(white, 60, 24, clWhite);
    button->SetBitmap(&white, 0);
    button->SetCaption("HH");
    EXPECT_EQ(count(button, RGB(0, 0, 0)), 0);
    // These changes come after the caption was set, so the count below depends on the picture
    // being drawn again with the new font.
    button->Font()->SetStyle({fsBold});
    button->Font()->SetSize(10);
    EXPECT_GT(count(button, RGB(0, 0, 255)), kInk);
}

// A brick has no sunken state, so its numbers differ from a button's: 1 is focused and 2 is
// disabled.
TEST(BrickTx, TwoStateColoursAndACaptionThatNeverMoves) {
    PackForm f;
    auto* brick = captioned<TyBrickTx>(f, 3);
    brick->FontColors()->SetFocused(clRed);
    brick->ShowBitmap(1);
    EXPECT_GT(count(brick, RGB(255, 0, 0)), kInk);
    brick->ShowBitmap(2);
    EXPECT_GT(count(brick, GetSysColor(COLOR_GRAYTEXT)), kInk);
    brick->ShowBitmap(0);
    const auto corner = inkCorner(brick);
    brick->SetDisp(6, 6);
    // The hover may change the caption's colour, which does not disturb the comparison: inkCorner
    // looks at where pixels are not white, not at their colour.
    f.mouse(brick, WM_MOUSEMOVE, 5, 5);
    f.mouse(brick, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    EXPECT_EQ(inkCorner(brick), corner);
    f.mouse(brick, WM_LBUTTONUP, 5, 5);
}

}  // namespace

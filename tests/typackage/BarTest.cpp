// The bar: the indicator's place from origin, position and kind; dragging with
// clamping and its events; presses on the indicator; deletion during a drag.
#include "PackTest.h"
#include "TyBar.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using packtest::PackForm;
using packtest::solid;
using ::testing::ElementsAre;

// Indicate is not logged, so an empty log means that no start, scroll or end was raised, even if
// the indicator was placed again meanwhile.
struct Events : TObject {
    std::vector<std::string> log;
    int forced = -1000;  // a position OnScroll sets, unless -1000
    int indicateShift = 0;
    void Start(TObject*) { log.push_back("start"); }
    void End(TObject*) { log.push_back("end"); }
    // Logs the position the bar proposes, before a forced value replaces it through the reference.
    void Scroll(TObject*, int& pos, bool direction) {
        log.push_back("scroll " + std::to_string(pos) + (direction ? " +" : " -"));
        if (forced != -1000) pos = forced;
    }
    void Indicate(TObject*, int& coordinate) { coordinate += indicateShift; }
};

// The track is 60 x 10 with columns 50 to 59 transparent, and the knob is 5 x 4. With the origin
// at (10, 5) the knob's corner is (10 - 5/2, 5 - 4/2) = (8, 3) at position 0.
class BarTest : public ::testing::Test {
protected:
    BarTest() {
        bar = f.add<TyBar>();
        TBitmap track, knob;
        solid(track, 60, 10, clRed);
        track.Canvas()->Brush()->SetColor(clFuchsia);
        track.Canvas()->FillRect(Rect(50, 0, 60, 10));  // left out of the bar's shape
        track.SetTransparentColor(clFuchsia);
        bar->Appearance()->SetNormalBmp(&track);
        bar->SetTransparent(true);
        solid(knob, 5, 4, clBlue);
        bar->SetIndicator(&knob);
        bar->Origin()->SetXY(10, 5);
        bar->OnStartScroll = Bind(&events, &Events::Start);
        bar->OnEndScroll = Bind(&events, &Events::End);
        bar->OnScroll = Bind(&events, &Events::Scroll);
        bar->OnIndicate = Bind(&events, &Events::Indicate);
    }
    // The indicator is read as the bar's last child; child 0 is the picture that packtest::surface
    // takes.
    TControl* indicator() { return bar->Controls(bar->ControlCount() - 1); }
    // Presses at the first x, moves through the others with the button held and releases at the
    // last. The list must not be empty, as its first value is read at once. y stays 5, so this
    // cannot drag a vertical bar.
    void drag(std::initializer_list<int> xs) {
        auto it = xs.begin();
        f.mouse(bar, WM_MOUSEMOVE, *it, 5);
        f.mouse(bar, WM_LBUTTONDOWN, *it, 5, MK_LBUTTON);
        for (++it; it != xs.end(); ++it) f.mouse(bar, WM_MOUSEMOVE, *it, 5, MK_LBUTTON);
        f.mouse(bar, WM_LBUTTONUP, *(xs.end() - 1), 5);
    }

    PackForm f;
    Events events;
    TyBar* bar;
};

TEST_F(BarTest, TheIndicatorIsCentredOnTheOriginAndMovedAlongTheAxis) {
    EXPECT_EQ(bar->Length(), 20);
    EXPECT_EQ(indicator()->Left(), 8) << "5 wide: 2 left of the origin";
    EXPECT_EQ(indicator()->Top(), 3);
    EXPECT_EQ(indicator()->Width(), 5);
    bar->SetScrollPos(7);
    // Origin 10 + position 7 - half the width 2 = 15.
    EXPECT_EQ(indicator()->Left(), 15);
    bar->SetKind(sbVertical);
    EXPECT_EQ(indicator()->Left(), 8);
    // The position now counts along y: 5 + 7 - 2 = 10, while the left edge returns to its place at
    // position 0.
    EXPECT_EQ(indicator()->Top(), 10);
    events.indicateShift = 100;  // OnIndicate moves the indicator, not the position
    // The new length makes the bar place its indicator again, which lets the shift act: 10 + 100 =
    // 110.
    bar->SetLength(30);
    EXPECT_EQ(indicator()->Top(), 110);
    EXPECT_EQ(bar->ScrollPos(), 7);
    EXPECT_TRUE(events.log.empty()) << "no scroll events from code";
}

TEST_F(BarTest, ADragIsClampedToZeroAndLengthAndFollowsTheMouseBackAtOnce) {
    drag({12, 17, 40, 45, 44, 0});
    // Each move adds its own distance to the clamped position. 12 to 17 gives 5; 40 would give 28
    // and is cut to 20; 45 stays at 20 but is still reported; 44 is one back from there, so 19; 0
    // would give -25 and is cut to 0.
    EXPECT_THAT(events.log,
                ElementsAre("start", "scroll 5 +", "scroll 20 +", "scroll 20 +", "scroll 19 -", "scroll 0 -", "end"));
    EXPECT_EQ(bar->ScrollPos(), 0);
    EXPECT_EQ(indicator()->Left(), 8);
    EXPECT_FALSE(bar->IsDraging());

    bar->SetScrollPos(50);  // taken as it is
    EXPECT_EQ(indicator()->Left(), 58);
    events.log.clear();
    drag({12, 12});
    // A move of no distance still raises a scroll: 50 is cut to the length 20 and reported with
    // the minus direction.
    EXPECT_THAT(events.log, ElementsAre("start", "scroll 20 -", "end"));
}

TEST_F(BarTest, OnScrollDecidesThePositionAndAVerticalBarFollowsY) {
    events.forced = 25;
    // The bar proposes 1, the handler answers 25, beyond the length of 20, and the indicator goes
    // to 10 + 25 - 2 = 33.
    drag({12, 13});
    EXPECT_EQ(bar->ScrollPos(), 25) << "not clamped again";
    EXPECT_EQ(indicator()->Left(), 33);

    events.forced = -1000;
    bar->SetScrollPos(0);
    bar->SetKind(sbVertical);
    // Sent by hand because y has to change: 2 to 6 gives position 4, and the 28 pixels along x
    // count for nothing. The top edge is then 5 + 4 - 2 = 7.
    f.mouse(bar, WM_MOUSEMOVE, 12, 2);
    f.mouse(bar, WM_LBUTTONDOWN, 12, 2, MK_LBUTTON);
    f.mouse(bar, WM_MOUSEMOVE, 40, 6, MK_LBUTTON);
    f.mouse(bar, WM_LBUTTONUP, 40, 6);
    EXPECT_EQ(bar->ScrollPos(), 4);
    EXPECT_EQ(indicator()->Top(), 7);
}

TEST_F(BarTest, APressOnTheIndicatorDragsUnlessItLiesOutsideTheBarsShape) {
    bar->SetShowMouseOver(false);  // no hover capture: the indicator gets its presses
    bar->Origin()->SetX(30);       // indicator at 28 to 32
    f.mouse(bar, WM_LBUTTONDOWN, 30, 5, MK_LBUTTON);
    EXPECT_EQ(GetCapture(), bar->Handle());
    f.mouse(bar, WM_MOUSEMOVE, 35, 5, MK_LBUTTON);
    f.mouse(bar, WM_MOUSEMOVE, 37, 9, MK_LBUTTON);
    f.mouse(bar, WM_LBUTTONUP, 37, 9);
    EXPECT_EQ(GetCapture(), nullptr);
    // Measured from the press at x = 30: 35 gives 5 and 37 gives 7.
    EXPECT_THAT(events.log, ElementsAre("start", "scroll 5 +", "scroll 7 +", "end"));

    events.log.clear();
    // The drag before left position 7, which would put the indicator at 60 to 64, away from the
    // press at 55.
    bar->SetScrollPos(0);
    bar->Origin()->SetX(55);  // over the left-out columns
    f.mouse(bar, WM_LBUTTONDOWN, 55, 5, MK_LBUTTON);
    f.mouse(bar, WM_MOUSEMOVE, 57, 5, MK_LBUTTON);
    f.mouse(bar, WM_LBUTTONUP, 57, 5);
    EXPECT_TRUE(events.log.empty());
}

TEST_F(BarTest, DeletingTheBarDuringADragRaisesNoEvent) {
    f.mouse(bar, WM_MOUSEMOVE, 12, 5);
    f.mouse(bar, WM_LBUTTONDOWN, 12, 5, MK_LBUTTON);
    f.mouse(bar, WM_MOUSEMOVE, 14, 5, MK_LBUTTON);
    ASSERT_TRUE(bar->IsDraging());
    // Drops the start and scroll of the drag itself, so that what remains could come only from the
    // deletion.
    events.log.clear();
    delete bar;
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(events.log.empty());
}

}  // namespace

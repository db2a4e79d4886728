// The check box: values stepped by clicks and space, looks per group with their
// substitutes, loads into the shown state; the panel hidden in the designer only.
#include "PackTest.h"
#include "TyCheckBox.h"
#include "TyPanel.h"

#include "support/TestSupport.h"
#include "tessen/TessenTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using packtest::PackForm;
using packtest::solid;
using packtest::surface;
using tessentest::readGrid;

// Records the value at the moment OnClick runs, so the list shows both how many clicks came and
// that the value had already been stepped. The cast is unchecked: bind this to check boxes only.
struct Clicks : TObject {
    std::vector<TCheckBoxState> seen;  // the value each OnClick found
    void Clicked(TObject* sender) { seen.push_back(static_cast<TyCheckBox*>(sender)->State()); }
};

// Only state 0, unchecked and raised, has a bitmap at the start, a red one. A red pixel in another
// state therefore means that state 0 stands in for it.
class CheckBoxTest : public ::testing::Test {
protected:
    CheckBoxTest() {
        box = f.add<TyCheckBox>();
        box->OnClick = Bind(&clicks, &Clicks::Clicked);
        TBitmap base;
        solid(base, 4, 4, clRed);
        box->Appearance()->Uncheck()->SetRaisedBmp(&base);
    }
    void click() {
        f.mouse(box, WM_LBUTTONDOWN, 1, 1, MK_LBUTTON);
        f.mouse(box, WM_LBUTTONUP, 1, 1);
    }
    // The colour the box shows at its top-left pixel, as a grid letter.
    char shown() { return readGrid(surface(box))[0][0]; }

    PackForm f;
    Clicks clicks;
    TyCheckBox* box;
};

TEST_F(CheckBoxTest, ClicksStepTheValueBeforeOnClick) {
    for (int i = 0; i < 3; ++i) click();
    box->SetAllowGrayed(true);
    for (int i = 0; i < 4; ++i) click();
    // The first three clicks alternate, starting from unchecked. With grayed allowed the cycle is
    // checked, unchecked, grayed, checked, so the next four go on from checked to unchecked,
    // grayed, checked and unchecked.
    EXPECT_THAT(clicks.seen, ::testing::ElementsAre(cbChecked, cbUnchecked, cbChecked, cbUnchecked, cbGrayed, cbChecked,
                                                    cbUnchecked));
    box->SetState(cbGrayed);
    box->SetAllowGrayed(false);
    EXPECT_EQ(box->State(), cbGrayed) << "kept until the next click";
    click();
    EXPECT_EQ(box->State(), cbChecked);
}

TEST_F(CheckBoxTest, SettingTheValueRaisesNoClickAndGrayedIsNotChecked) {
    box->SetChecked(true);
    EXPECT_EQ(box->State(), cbChecked);
    box->SetState(cbGrayed);
    EXPECT_FALSE(box->GetChecked());
    // GetChecked is already false for grayed, yet setting false must still change the value. A
    // setter that compared with GetChecked first would leave the box grayed.
    box->SetChecked(false);
    EXPECT_EQ(box->State(), cbUnchecked);
    EXPECT_TRUE(clicks.seen.empty());
}

// States are numbered value * 4 + look, with the values unchecked 0, checked 1, grayed 2 and the
// looks raised 0, sunken 1, focused 2, disabled 3. Checked and focused is 4 + 2 = 6, grayed and
// focused 8 + 2 = 10, grayed and disabled 8 + 3 = 11.
TEST_F(CheckBoxTest, TheLookStaysWhenTheValueChanges) {
    box->SetTabStop(true);
    box->SetChecked(true);
    box->SetFocus();
    EXPECT_EQ(box->GetCurState(), 6);
    box->SetState(cbGrayed);
    EXPECT_EQ(box->GetCurState(), 10);
    box->SetEnabled(false);
    EXPECT_EQ(box->GetCurState(), 11);
}

TEST_F(CheckBoxTest, AMissingLookShowsItsGroupsRaisedBitmapElseStateZero) {
    TBitmap blue, lime, yellow;
    solid(blue, 4, 4, clBlue);
    solid(lime, 4, 4, clLime);
    solid(yellow, 4, 4, clYellow);
    box->SetChecked(true);
    box->SetEnabled(false);  // checked, disabled: state 7
    EXPECT_EQ(shown(), 'R') << "nothing of the checked group: state 0";
    // The group's raised bitmap arriving replaces the substitute at once.
    box->Appearance()->Check()->SetRaisedBmp(&blue);
    EXPECT_EQ(shown(), 'B');
    // The state's own bitmap, number 7, now wins over the group's raised one, number 4.
    box->Appearance()->Check()->SetDisabledBmp(&lime);
    EXPECT_EQ(shown(), 'G');
    box->SetState(cbGrayed);
    // State 11 is shown now. The grayed group has no bitmap yet, so the substitute is state 0
    // again and not one of the checked group.
    EXPECT_EQ(shown(), 'R');
    box->Appearance()->Gray()->SetRaisedBmp(&yellow);
    EXPECT_EQ(shown(), 'Y');
}

TEST_F(CheckBoxTest, LoadingTheShownGroupShowsTheNewBitmapAtOnce) {
    testsupport::TempDir dir;
    // The bitmaps go through files because LoadChecked takes a directory and file names.
    for (const auto& [name, color] : {std::pair{"on.bmp", clBlue}, std::pair{"onhot.bmp", clLime}}) {
        TBitmap b;
        solid(b, 4, 4, color);
        b.SaveToFile(dir.file(name).c_str());
    }
    box->SetTabStop(true);
    box->SetChecked(true);
    box->SetFocus();
    box->LoadChecked(dir.path().c_str(), "on.bmp", "", "", "");
    EXPECT_EQ(shown(), 'B') << "no focused bitmap: the group's raised one";
    // The third name is the focused bitmap. The box has the focus, so this one replaces the raised
    // substitute at once.
    box->LoadChecked(dir.path().c_str(), "", "", "onhot.bmp", "");
    EXPECT_EQ(shown(), 'G');
}

TEST_F(CheckBoxTest, SpaceTogglesOnceWhileHeldAndReturnOnlyPresses) {
    f.key(box, WM_KEYDOWN, VK_SPACE);
    EXPECT_EQ(box->GetCurState(), 1);
    // Key-down only presses; the character message toggles. A sent key-down is not translated into
    // a character, so the test sends both.
    f.key(box, WM_CHAR, ' ');
    EXPECT_EQ(box->GetCurState(), 5) << "pressed, now checked";
    // Marked as repeats of a held key, these must not toggle again; otherwise the three would
    // leave the box unchecked.
    for (int i = 0; i < 3; ++i) f.key(box, WM_CHAR, ' ', true);
    f.key(box, WM_KEYUP, VK_SPACE);
    EXPECT_EQ(box->GetCurState(), 4);
    f.key(box, WM_KEYDOWN, VK_RETURN);
    f.key(box, WM_CHAR, '\r');
    f.key(box, WM_KEYUP, VK_RETURN);
    EXPECT_EQ(box->State(), cbChecked);

    box->SetClicksDisabled(true);  // no press look, but still toggles
    f.key(box, WM_KEYDOWN, VK_SPACE);
    EXPECT_EQ(box->GetCurState(), 4);
    f.key(box, WM_CHAR, ' ');
    click();
    // One toggle by the first space, one by the space with clicks disabled and one by the mouse.
    // The return key added nothing.
    EXPECT_THAT(clicks.seen, ::testing::ElementsAre(cbChecked, cbUnchecked, cbChecked));
}

TEST_F(CheckBoxTest, AssigningAnAppearanceCopiesAllTwelveBitmaps) {
    auto* other = f.add<TyCheckBox>();
    const TColor colors[] = {clRed, clBlue, clLime, clYellow};
    for (int i = 0; i < 12; ++i) {
        TBitmap b;
        // Colours repeat in every group of four, so only the widths, 2 to 13, can reveal a bitmap
        // copied to the wrong state.
        solid(b, 2 + i, 2, colors[i % 4]);  // the width tells the state
        other->SetBitmap(&b, i);
    }
    box->SetAppearance(other->Appearance());
    for (int i = 0; i < 12; ++i) EXPECT_EQ(box->GetBitmap(i)->Width(), 2 + i) << i;
}

TEST(Panel, DesignTimeVisibleHidesThePanelInTheDesignerOnly) {
    PackForm f;
    auto* panel = f.add<TyPanel>();
    panel->SetDesignTimeVisible(false);
    EXPECT_TRUE(panel->DesignTimeVisible()) << "at run time the value is not taken";
    // GetWindowRgn copies into a region that must already exist. It answers ERROR for a window
    // without a region, which is thus fully visible, and NULLREGION for an empty one, which hides
    // the window.
    vcl::unique_hrgn region(CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(GetWindowRgn(panel->Handle(), region.get()), ERROR);

    panel->SetDesigning(true);
    panel->SetDesignTimeVisible(false);
    EXPECT_FALSE(panel->DesignTimeVisible());
    EXPECT_EQ(GetWindowRgn(panel->Handle(), region.get()), NULLREGION);
    panel->SetDesignTimeVisible(true);
    EXPECT_EQ(GetWindowRgn(panel->Handle(), region.get()), ERROR);
}

}  // namespace

// Standard controls on a real form: click handlers, edit boxes with up-downs, memos,
// progress bars, labels and gauges.
#include "support/GuiTest.h"

#include <vcl/CGauges.h>
#include <vcl/ComCtrls.h>
#include <vcl/StdCtrls.h>

#include <commctrl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using guitest::pumpUntil;
using ::testing::ElementsAre;

// Records which control raised which event.
struct Recorder : TObject {
    // Entries look like "box.click" or "edit.change" and keep the order in which the events came,
    // so a test can compare the whole sequence and not just a count.
    std::vector<std::string> events;
    // The cast is unchecked: bind this only to events whose sender is a TComponent, and give the
    // control a name first, since the name is what tells the entries apart.
    void Clicked(TObject* sender) { events.push_back(static_cast<TComponent*>(sender)->Name().str() + ".click"); }
    void Changed(TObject* sender) { events.push_back(static_cast<TComponent*>(sender)->Name().str() + ".change"); }
    void Fail(TObject*) { throw Exception("bad click"); }
};

// Each test gets a fresh form and an empty recorder, so events never carry over from one test to
// the next.
class ControlsTest : public ::testing::Test {
protected:
    ControlsTest() : form(Create<TForm>(nullptr)) { form->SetBounds(10, 10, 400, 300); }

    // The form owns the new control even when another control is its parent, so tests keep plain
    // pointers and need no delete. The parent decides only where the control sits; null means
    // directly on the form.
    template <class T>
    T* add(const char* name, TWinControl* parent = nullptr) {
        T* control = new T(form.get());
        control->SetName(name);
        control->SetParent(parent ? parent : form.get());
        return control;
    }

    std::unique_ptr<TForm> form;
    Recorder rec;
};

// Three changes of value give three clicks: set to true, set to false, and the toggle by BM_CLICK.
// The repeated SetChecked(true) adds none.
TEST_F(ControlsTest, CheckBoxClickFiresOnlyWhenTheValueChanges) {
    auto* box = add<TCheckBox>("box");
    box->OnClick = Bind(&rec, &Recorder::Clicked);
    box->SetChecked(true);  // no window yet
    box->SetChecked(true);
    EXPECT_EQ(rec.events.size(), 1u);
    // Handle() creates the window on demand, so the state set earlier has to be carried over into
    // the new window.
    EXPECT_EQ(SendMessageA(box->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
    box->SetChecked(false);
    EXPECT_EQ(SendMessageA(box->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    SendMessageA(box->Handle(), BM_CLICK, 0, 0);  // the user's click toggles it
    EXPECT_TRUE(box->Checked());
    EXPECT_THAT(rec.events, ElementsAre("box.click", "box.click", "box.click"));
}

TEST_F(ControlsTest, RadioButtonsOfOneParentExcludeEachOther) {
    auto* group = add<TGroupBox>("group");
    auto* a = add<TRadioButton>("a", group);
    // a and b share the group box as parent and exclude each other; "other" sits on the form and
    // must keep its check whatever happens in the group.
    auto* b = add<TRadioButton>("b", group);
    auto* other = add<TRadioButton>("other");  // another parent
    for (TRadioButton* r : {a, b, other}) r->OnClick = Bind(&rec, &Recorder::Clicked);
    other->SetChecked(true);
    a->SetChecked(true);
    b->SetChecked(true);
    b->SetChecked(true);   // unchanged: nothing
    b->SetChecked(false);  // unchecking fires nothing
    a->SetChecked(true);
    // Only the button that becomes checked reports. When b is checked, a loses its check silently;
    // after b is unchecked by the program, checking a counts as a change again.
    EXPECT_THAT(rec.events, ElementsAre("other.click", "a.click", "b.click", "a.click"));
    EXPECT_TRUE(a->Checked());
    EXPECT_FALSE(b->Checked());
    EXPECT_TRUE(other->Checked());
    // This click arrives through the window, not through SetChecked, and must still clear a, both
    // in the object and in a's own window.
    SendMessageA(b->Handle(), BM_CLICK, 0, 0);
    EXPECT_TRUE(b->Checked());
    EXPECT_FALSE(a->Checked());
    EXPECT_EQ(SendMessageA(a->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(ControlsTest, ButtonClickSetsTheFormsModalResultAndAnExceptionGoesToTheDisplay) {
    auto* ok = add<TButton>("ok");
    ok->SetModalResult(mrOk);
    ok->OnClick = Bind(&rec, &Recorder::Clicked);
    ok->SetVisible(false);
    ok->SetEnabled(false);
    ok->Click();  // the program presses a hidden, disabled button
    EXPECT_EQ(form->ModalResult(), mrOk);
    EXPECT_THAT(rec.events, ElementsAre("ok.click"));
    // The parent here is a group box, so the modal result has to find its way past it to the form.
    auto* cancel = add<TButton>("cancel", add<TGroupBox>("group"));  // the form is further up
    cancel->SetModalResult(mrCancel);
    SendMessageA(cancel->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(form->ModalResult(), mrCancel);

    // The exception must not travel out through SendMessage into the test; it has to end up in the
    // catcher's messages instead.
    guitest::ExceptionCatcher catcher;
    auto* bad = add<TButton>("bad");
    bad->OnClick = Bind(&rec, &Recorder::Fail);
    SendMessageA(bad->Handle(), BM_CLICK, 0, 0);
    EXPECT_THAT(catcher.messages, ElementsAre("bad click"));
}

TEST_F(ControlsTest, EditChangeFiresForADifferentTextWithOrWithoutWindow) {
    auto* edit = add<TEdit>("edit");
    edit->OnChange = Bind(&rec, &Recorder::Changed);
    edit->SetText("before");
    edit->SetText("before");
    // Creating the window puts the stored text into it. That must not count as a change, or the
    // total below would be 4.
    form->HandleNeeded();
    EXPECT_EQ(edit->Text(), "before");
    edit->SetText("after");
    // Goes round SetText straight to the window, so Text() has to reflect what the window holds
    // and not a stored copy.
    SetWindowTextA(edit->Handle(), "typed");
    EXPECT_EQ(edit->Text(), "typed");
    // One event each for "before", "after" and "typed"; the repeated "before" gives none.
    EXPECT_EQ(rec.events.size(), 3u);
    edit->SetReadOnly(true);
    EXPECT_TRUE(GetWindowLongPtrA(edit->Handle(), GWL_STYLE) & ES_READONLY);
}

TEST_F(ControlsTest, UpDownAndItsEditStayInStep) {
    auto* edit = add<TEdit>("edtTestSec");
    auto* ud = add<TUpDown>("udTestSec");
    EXPECT_EQ(ud->Max(), 100);
    ud->SetAssociate(edit);
    ud->SetMin(5);
    ud->SetMax(300);
    ud->SetPosition(30);
    // Bound after the first position is set and before the window exists. The test fixes no count
    // of events, only that a later change by the program is reported.
    edit->OnChange = Bind(&rec, &Recorder::Changed);
    form->HandleNeeded();
    EXPECT_EQ(edit->Text(), "30");
    EXPECT_EQ(ud->Position(), 30);

    ud->SetPosition(250);
    EXPECT_EQ(edit->Text(), "250");
    EXPECT_FALSE(rec.events.empty());  // the program's change reaches the edit's handler

    edit->SetText("77");  // typed into the edit box
    // Nobody tells the up-down about the new text, so its position has to be taken from the edit
    // box when it is read.
    EXPECT_EQ(ud->Position(), 77);

    ud->SetPosition(1000);  // kept within the range
    // With the range 5 to 300, 1000 becomes 300 and -4 becomes 5, and the edit box shows the
    // corrected number.
    EXPECT_EQ(ud->Position(), 300);
    ud->SetPosition(-4);
    EXPECT_EQ(ud->Position(), 5);
    EXPECT_EQ(edit->Text(), "5");

    // The arrow key steps the position and the text, unless OnChanging refuses.
    struct Arrows : TObject {
        // The test flips this between key presses; Changing copies it into the event's reference
        // parameter, which is how a handler refuses a step.
        bool allow = true;
        std::vector<TUDBtnType> clicks;
        void Changing(TObject*, bool& allowChange) { allowChange = allow; }
        void Clicked(TObject*, TUDBtnType button) { clicks.push_back(button); }
    } arrows;
    ud->OnChanging = Bind(&arrows, &Arrows::Changing);
    ud->OnClick = Bind(&arrows, &Arrows::Clicked);
    // The keys go to the edit box, because an up-down with arrow keys handles those pressed in its
    // associated edit.
    auto press = [&](WPARAM key) {
        SendMessageA(edit->Handle(), WM_KEYDOWN, key, 0);
        SendMessageA(edit->Handle(), WM_KEYUP, key, 0);
    };
    press(VK_UP);
    // The position was 5, so one step gives 6. The refused press leaves 6, and the down key
    // returns to 5.
    EXPECT_EQ(ud->Position(), 6);
    EXPECT_EQ(edit->Text(), "6");
    arrows.allow = false;
    press(VK_UP);
    EXPECT_EQ(ud->Position(), 6);
    arrows.allow = true;
    press(VK_DOWN);
    EXPECT_EQ(ud->Position(), 5);
    // Three presses but two clicks: the refused step must not raise OnClick.
    EXPECT_THAT(arrows.clicks, ElementsAre(btNext, btPrev));
}

TEST_F(ControlsTest, UpDownPositionReadsBackThroughThousandsSeparators) {
    auto* edit = add<TEdit>("edit");
    auto* ud = add<TUpDown>("ud");
    ud->SetAssociate(edit);
    ud->SetMax(30000);
    ud->SetPosition(1234);
    form->HandleNeeded();
    char separator[8] = {};
    // The separator is read from the user's settings so that the test holds on any locale; with a
    // comma the expected text is "1,234".
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, separator, sizeof separator);
    EXPECT_EQ(edit->Text(), std::string("1") + separator + "234");
    // The number is read back from a text with a separator in it, so the separator must be skipped
    // and not end the number at 1.
    EXPECT_EQ(ud->Position(), 1234);
}

TEST_F(ControlsTest, UpDownPositionIsSixteenBits) {
    auto* edit = add<TEdit>("edit");
    auto* ud = add<TUpDown>("ud");
    // Without separators the text for 30000 is the same on every locale.
    ud->SetThousands(false);
    ud->SetAssociate(edit);
    ud->SetMin(-100);
    ud->SetMax(30000);
    ud->SetPosition(30000);
    EXPECT_EQ(ud->Position(), 30000);
    form->HandleNeeded();
    EXPECT_EQ(edit->Text(), "30000");
    ud->SetPosition(-100);
    // In sixteen bits -100 is 0xFF9C, which reads as 65436 if the sign is dropped, so the value
    // must be widened as a signed number.
    EXPECT_EQ(ud->Position(), -100);
}

TEST_F(ControlsTest, MemoLinesAppendAndTheViewStaysAtTheEnd) {
    auto* memo = add<TMemo>("memo");
    // A low box shows only a few lines, so the hundred lines added below must scroll it.
    memo->SetBounds(0, 0, 200, 80);
    memo->Lines()->Add("kept from before the window");
    form->Show();
    EXPECT_EQ(memo->Lines()->Count(), 1);
    memo->Lines()->Clear();
    EXPECT_EQ(memo->Lines()->Count(), 0);
    memo->Lines()->Add("Default BCLK is: 133");
    memo->Lines()->Add("");
    memo->Lines()->Add("OK....");
    // Each added line ends with its own line break. The break after the last line does not start a
    // fourth line, so the count is 3.
    EXPECT_EQ(memo->Text(), "Default BCLK is: 133\r\n\r\nOK....\r\n");
    EXPECT_EQ(memo->Lines()->Count(), 3);
    EXPECT_EQ(memo->Lines()->Strings(2), "OK....");
    for (int i = 0; i < 100; ++i) memo->Lines()->Add(AnsiString(i));
    // 3 lines plus 100 make 103; indexes start at 0, so the last one is 102 and holds "99".
    EXPECT_EQ(memo->Lines()->Count(), 103);
    EXPECT_EQ(memo->Lines()->Strings(102), "99");
    const LRESULT first = SendMessageA(memo->Handle(), EM_GETFIRSTVISIBLELINE, 0, 0);
    // The index of the top visible line also starts at 0. A view left at the start would give 0.
    EXPECT_GT(first, 90) << "the view did not follow the new lines";
}

TEST_F(ControlsTest, MemoLinesFollowTextChangedOutsideLines) {
    auto* memo = add<TMemo>("memo");
    memo->OnChange = Bind(&rec, &Recorder::Changed);

    memo->SetText("set\r\nbefore the window");  // the last line without its line break
    // The text ends without a line break, so one has to be put in before "added", or the two would
    // join into one line.
    memo->Lines()->Add("added");
    EXPECT_EQ(memo->Text(), "set\r\nbefore the window\r\nadded\r\n");
    EXPECT_EQ(rec.events.size(), 2u);
    form->Show();
    ASSERT_EQ(memo->Lines()->Count(), 3);
    EXPECT_EQ(memo->Lines()->Strings(1), "before the window");

    // What the user types or pastes, and a line holding a line break.
    SendMessageA(memo->Handle(), EM_SETSEL, 0, 0);
    // With the selection at 0,0 this inserts at the very start, as typing would, and turns the
    // first line into "typed set".
    SendMessageA(memo->Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("typed "));
    memo->Lines()->Add("two\r\nlines");
    // Two events came before the window; the insertion is the third and the Add the fourth. An Add
    // that yields two lines still reports once.
    EXPECT_EQ(rec.events.size(), 4u);
    ASSERT_EQ(memo->Lines()->Count(), 5);
    EXPECT_EQ(memo->Lines()->Strings(0), "typed set");
    EXPECT_EQ(memo->Lines()->Strings(3), "two");
    EXPECT_EQ(memo->Lines()->Strings(4), "lines");
    EXPECT_EQ(memo->Text(), "typed set\r\nbefore the window\r\nadded\r\ntwo\r\nlines\r\n");

    // Text set straight on the window.
    SetWindowTextA(memo->Handle(), "only\r\n\r\n");
    // Two line breaks make two lines, "only" and an empty one; nothing follows the last break.
    ASSERT_EQ(memo->Lines()->Count(), 2);
    EXPECT_EQ(memo->Lines()->Strings(1), "");
    memo->Lines()->Add("next");
    // The text already ends with a line break, so Add must not put in another.
    EXPECT_EQ(memo->Text(), "only\r\n\r\nnext\r\n");
}

TEST_F(ControlsTest, ProgressBarKeepsItsPositionWithinTheRange) {
    auto* bar = add<TProgressBar>("bar");
    bar->SetSmooth(true);
    bar->SetMax(60);
    bar->SetPosition(60);
    form->HandleNeeded();
    EXPECT_EQ(SendMessageA(bar->Handle(), PBM_GETPOS, 0, 0), 60);
    EXPECT_TRUE(GetWindowLongPtrA(bar->Handle(), GWL_STYLE) & PBS_SMOOTH);
    // 60 - 61 asks for -1, which is raised to 0.
    bar->SetPosition(bar->Position() - 61);
    EXPECT_EQ(bar->Position(), 0);
    bar->SetMax(30);
    // The maximum is now 30, so 45 is cut to 30 in the object and in the window alike.
    bar->SetPosition(45);
    EXPECT_EQ(bar->Position(), 30);
    EXPECT_EQ(SendMessageA(bar->Handle(), PBM_GETPOS, 0, 0), 30);
    // With FALSE the message returns the upper limit of the range.
    EXPECT_EQ(SendMessageA(bar->Handle(), PBM_GETRANGE, FALSE, 0), 30);
}

TEST_F(ControlsTest, ChildrenTakeTheFormsFontUntilTheirOwnIsChanged) {
    auto* button = add<TButton>("button");
    form->Font()->SetSize(12);
    EXPECT_EQ(button->Font()->Size(), 12);
    // Changing one property of the button's own font ends the link to the form's font, but the
    // size of 12 taken over earlier stays.
    button->Font()->SetStyle({fsBold});
    EXPECT_FALSE(button->ParentFont());
    form->Font()->SetSize(8);
    EXPECT_EQ(button->Font()->Size(), 12);
    // The window must be drawing with the font the object now has, not with the inherited one.
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(button->Handle(), WM_GETFONT, 0, 0)), button->Font()->Handle());
}

TEST_F(ControlsTest, RightAlignedLabelKeepsItsRightEdge) {
    auto* label = add<TLabel>("Label12");
    label->SetAlignment(taRightJustify);
    label->SetBounds(100, 10, 50, 13);
    label->SetCaption("Label12");
    // Measured after the first caption, so that two widths fitted to their text are compared, and
    // not the 50 set above.
    const int right = label->Left() + label->Width();
    label->SetCaption("16777216");
    EXPECT_EQ(label->Left() + label->Width(), right);
    // A label shrunk to nothing could still keep its right edge; this rules that out.
    EXPECT_GT(label->Width(), 0);
}

TEST_F(ControlsTest, HintShowsInATooltipWhileShowHintHolds) {
    auto* button = add<TButton>("Button3");
    button->SetHint("Start from last wroking frequency");
    HWND window = button->Handle();
    // Asks the application's tooltip for the text stored under this button. The buffer starts
    // empty, so a tool that is not registered reads as "".
    auto toolText = [&] {
        char text[256] = {};
        TOOLINFOA tool{};
        // The size of the structure's first version is accepted by older and newer common controls
        // alike.
        tool.cbSize = TTTOOLINFOA_V1_SIZE;
        tool.hwnd = window;
        tool.uId = reinterpret_cast<UINT_PTR>(window);
        tool.lpszText = text;
        SendMessageA(Application->HintWindow(), TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
        return std::string(text);
    };
    // The hint is set, but ShowHint does not hold yet, so nothing may show.
    EXPECT_EQ(toolText(), "");
    form->SetShowHint(true);  // the button follows its parent
    EXPECT_TRUE(button->ShowHint());
    EXPECT_EQ(toolText(), "Start from last wroking frequency");
    // The button's own setting now outweighs the form's, which is still true.
    button->SetShowHint(false);
    EXPECT_EQ(toolText(), "");
}

TEST_F(ControlsTest, DeletingControlsAndTheFormDestroysTheirWindows) {
    auto* group = add<TGroupBox>("group");
    auto* inGroup = add<TEdit>("inGroup", group);
    auto* loose = add<TButton>("loose");
    form->Show();
    // The handles are fetched while the controls live; afterwards only the bare values are left to
    // ask IsWindow about.
    const HWND groupWindow = group->Handle(), inGroupWindow = inGroup->Handle(), looseWindow = loose->Handle();
    const HWND formWindow = form->Handle();
    const int before = form->ControlCount();
    // A control deleted by hand must also leave the form's lists, or the form would delete it a
    // second time.
    delete loose;
    EXPECT_FALSE(IsWindow(looseWindow));
    EXPECT_EQ(form->ControlCount(), before - 1);
    EXPECT_EQ(form->FindComponent("loose"), nullptr);
    // From here on group and inGroup dangle; only the saved handles may be used.
    form.reset();
    for (HWND w : {groupWindow, inGroupWindow, formWindow}) EXPECT_FALSE(IsWindow(w));
}

// Reads what is really on the screen surface of the window, so the window must be shown and
// painted before the call.
COLORREF pixelOf(HWND window, int x, int y) {
    vcl::unique_hdc_window dc(window);
    return GetPixel(dc.get(), x, y);
}

TEST_F(ControlsTest, GroupBoxPaintsItsInsideInItsColour) {
    auto* group = add<TGroupBox>("group");
    group->SetBounds(10, 10, 200, 150);
    group->SetColor(clWhite);
    form->Show();
    UpdateWindow(form->Handle());
    // The condition never holds, so this simply runs the message loop for the full 200 ms and lets
    // painting finish.
    pumpUntil([] { return false; }, 200);
    // The point lies near the middle of the 200 x 150 box, well away from its frame and caption.
    EXPECT_EQ(pixelOf(group->Handle(), 100, 80), RGB(255, 255, 255));
}

TEST_F(ControlsTest, VerticalGaugeFillsFromTheBottom) {
    auto* group = add<TGroupBox>("group");
    group->SetBounds(10, 10, 200, 150);
    auto* gauge = new TCGauge(form.get());
    gauge->SetParent(group);
    // Inside the group box the gauge covers x from 20 to 59 and y from 20 to 119.
    gauge->SetBounds(20, 20, 40, 100);
    gauge->SetKind(gkVerticalBar);
    gauge->SetForeColor(clRed);
    gauge->SetBackColor(clWhite);
    gauge->SetShowText(false);
    gauge->SetProgress(250);  // kept at MaxValue
    EXPECT_EQ(gauge->Progress(), 100);
    gauge->SetProgress(50);
    EXPECT_EQ(gauge->PercentDone(), 50);
    form->Show();
    UpdateWindow(form->Handle());
    pumpUntil([] { return false; }, 200);
    // The gauge is drawn on its parent's surface, so the pixels are read from the group box in the
    // group box's coordinates.
    HWND g = group->Handle();
    // At 50 of 100 the fill starts about halfway, near y = 70: y = 110 is below it and red, y = 30
    // is above it and white.
    EXPECT_EQ(pixelOf(g, 40, 110), RGB(255, 0, 0)) << "lower half";
    EXPECT_EQ(pixelOf(g, 40, 30), RGB(255, 255, 255)) << "upper half";
    EXPECT_EQ(pixelOf(g, 20, 20), RGB(0, 0, 0)) << "border";
    gauge->SetProgress(90);
    UpdateWindow(g);
    // At 90 the fill reaches up to about y = 30, so y = 40 turns red. UpdateWindow paints only
    // invalid areas, so SetProgress must have marked the gauge for repainting.
    EXPECT_EQ(pixelOf(g, 40, 40), RGB(255, 0, 0));
}

}  // namespace

// The press and hover machine on a real button under Xvfb, with input sent as
// messages: the look shown after each step of an input sequence, the mouse events,
// the capture, clicks by mouse and key, and what disabling, hiding and deleting do.
#include "PackTest.h"
#include "TyBrick.h"
#include "TyButton.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using packtest::PackForm;
using ::testing::ElementsAre;

// Writes the events of all bound controls into one list, so their order can be checked. ClearKey
// leaves no entry; it sets the key to 0, as a handler does to swallow it.
struct Recorder : TObject {
    std::vector<std::string> events;
    void Enter(TObject*) { events.push_back("enter"); }
    void Leave(TObject*) { events.push_back("leave"); }
    void Click(TObject*) { events.push_back("click"); }
    void DblClick(TObject*) { events.push_back("dblclick"); }
    void ClearKey(TObject*, char& key) { key = 0; }
};

// Each look has a bitmap of its own colour, so one pixel tells which is shown. The button is 20 x
// 10 and lies at (30, 30), which leaves room on the form around it for moves that miss it.
class PressMachineTest : public ::testing::Test {
protected:
    PressMachineTest() {
        button = f.add<TyButton>();
        TBitmap raised, sunken, focused, disabled;
        packtest::solid(raised, 20, 10, clRed);
        packtest::solid(sunken, 20, 10, clBlue);
        packtest::solid(focused, 20, 10, clLime);
        packtest::solid(disabled, 20, 10, clYellow);
        button->Appearance()->SetRaisedBmp(&raised);
        button->Appearance()->SetSunkenBmp(&sunken);
        button->Appearance()->SetFocusedBmp(&focused);
        button->Appearance()->SetDisabledBmp(&disabled);
        button->SetLeft(30);
        button->SetTop(30);
        button->OnMouseEnter = Bind(&rec, &Recorder::Enter);
        button->OnMouseLeave = Bind(&rec, &Recorder::Leave);
        button->OnClick = Bind(&rec, &Recorder::Click);
    }

    // R raised, S sunken, F focused, D disabled: by the colour the control shows.
    char look() {
        switch (packtest::surface(button)->Canvas()->Pixel(1, 1)) {
            case clRed:
                return 'R';
            case clBlue:
                return 'S';
            case clLime:
                return 'F';
            case clYellow:
                return 'D';
            default:
                return '?';
        }
    }

    // Runs space-separated steps; returns the look after each.
    std::string run(const std::string& steps) {
        // The pointer's place and the held button are members, so a second call goes on where the
        // first stopped: "in down in" followed by "in up" is one press.
        std::istringstream in(steps);
        std::string looks, step;
        while (in >> step) {
            // Taken before the step changes buttonHeld; only the moves use it.
            const WPARAM held = buttonHeld ? MK_LBUTTON : 0;
            if (step == "in") {
                x = y = 5;
                f.mouse(button, WM_MOUSEMOVE, x, y, held);
            } else if (step == "out") {
                // Outside the 20 x 10 button but still on the form. The message goes to the button
                // while it holds the capture, else to the form.
                x = y = 40;
                f.mouse(button, WM_MOUSEMOVE, x, y, held);
            } else if (step == "down") {
                buttonHeld = true;
                // A press or release happens where the last move ended, so "up" after "out" is a
                // release outside.
                f.mouse(button, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
            } else if (step == "up") {
                buttonHeld = false;
                f.mouse(button, WM_LBUTTONUP, x, y);
            } else if (step == "kd" || step == "ku" || step == "kd13" || step == "ku13") {
                // The second letter chooses down or up, and a name longer than two letters means
                // return: "ku13" is the return key going up. No character message is sent, so
                // these steps show looks but raise no click.
                f.key(button, step[1] == 'd' ? WM_KEYDOWN : WM_KEYUP, step.size() > 2 ? VK_RETURN : VK_SPACE);
            } else if (step == "focus") {
                button->SetFocus();
            } else if (step == "blur") {
                f.form->SetFocus();
            } else if (step == "off" || step == "on") {
                button->SetEnabled(step == "on");
            } else {
                // A misspelt step fails the test but does not stop it, and still adds a letter to
                // the looks.
                ADD_FAILURE() << "unknown step " << step;
            }
            looks += look();
        }
        return looks;
    }

    // Whole entries are compared, so "dblclick" is not counted.
    int clicks() const { return static_cast<int>(std::count(rec.events.begin(), rec.events.end(), "click")); }

    PackForm f;
    Recorder rec;
    TyButton* button;
    int x = 5, y = 5;
    bool buttonHeld = false;
};

TEST_F(PressMachineTest, LooksAfterEachStepOfAnInputSequence) {
    // `looks` has one letter per step and `clicks` is the total for the row.
    struct Case {
        const char* name;
        bool clicksDisabled, showMouseOver, tabStop;
        const char* steps;
        const char* looks;
        int clicks;
    };
    // In "drag out and back" the look is sunken inside, raised while the held mouse is outside and
    // sunken again on return, and the release inside clicks: F S S R S R. In "click" the release
    // shows raised; the hover look returns only with the next move.
    const Case cases[] = {
        {"hover", false, true, false, "in out", "FR", 0},
        {"click", false, true, false, "in down up in", "FSRF", 1},
        {"drag out and back", false, true, false, "in down in out in up", "FSSRSR", 1},
        {"release outside", false, true, false, "in down in out up", "FSSRR", 0},
        {"space", false, true, false, "kd ku", "SR", 0},
        {"return", false, true, false, "kd13 ku13", "SR", 0},
        {"focus", false, true, false, "focus blur", "FR", 0},
        {"space while focused", false, true, false, "focus kd ku blur", "FSFR", 0},
        // A key-up during a mouse press shows nothing, and the mouse's release shows.
        {"key during a mouse press", false, true, false, "in down kd ku up in", "FSSSRF", 1},
        {"losing the focus ends a key press", false, true, false, "focus kd blur ku", "FSRR", 0},
        {"losing the focus keeps a mouse press", false, true, false, "focus in down blur in up", "FFSSSR", 1},
        // Disabling takes the focus: the disabled look stays.
        {"disable focused", false, true, false, "focus off on", "FDR", 0},
        {"disable hovered", false, true, false, "in off on", "FDR", 0},
        {"disable pressed", false, true, false, "in down in off on", "FSSDR", 0},
        // Clicks disabled: no press look, also when the held button comes back in.
        {"clicks disabled", true, true, false, "in down in out in up kd ku", "FRFRFRRR", 1},
        {"no hover look", false, false, false, "in down up", "RSR", 1},
        {"a press takes the focus", false, true, true, "in down up out", "FSFF", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One button serves all rows, so all three settings are set for each row, or a row would
        // inherit those of the one before.
        button->SetClicksDisabled(c.clicksDisabled);
        button->SetShowMouseOver(c.showMouseOver);
        button->SetTabStop(c.tabStop);
        rec.events.clear();
        EXPECT_EQ(run(c.steps), c.looks);
        EXPECT_EQ(clicks(), c.clicks);
        // Back to idle: mouse away, no focus, no capture.
        buttonHeld = false;
        // Sent twice, before and after the release of the capture: the first reaches the button if
        // it still holds the capture, the second goes to the form.
        run("out");
        f.form->SetFocus();
        ReleaseCapture();
        run("out");
        // Stops the whole table, since the next row would start from a wrong look and its failure
        // would mislead.
        ASSERT_EQ(look(), 'R');
    }
}

TEST_F(PressMachineTest, EnterAndLeaveEventsAndTheCapture) {
    run("in");
    EXPECT_EQ(GetCapture(), button->Handle()) << "the hover captures the mouse";
    run("out");
    EXPECT_EQ(GetCapture(), nullptr);
    // A drag out and back raises no leave between the enters.
    run("in down in out in up");
    EXPECT_EQ(GetCapture(), nullptr);
    // The first enter and leave are the plain hover. In the drag the leave falls between the first
    // move in and the move after the press; going out adds nothing, coming back adds the last
    // enter, and the release clicks.
    EXPECT_THAT(rec.events, ElementsAre("enter", "leave", "enter", "leave", "enter", "enter", "click"));

    rec.events.clear();
    // Both are switched off here, so neither a hover look nor a press look is left for the moves
    // to change.
    button->SetShowMouseOver(false);
    button->SetClicksDisabled(true);
    run("in out");
    EXPECT_TRUE(rec.events.empty()) << "moves are not tracked";

    // Turning the hover off over the control releases it without a leave.
    button->SetShowMouseOver(true);
    run("in");
    button->SetShowMouseOver(false);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(look(), 'R');
    // The enter of the move in stands alone; a leave would have followed it here.
    EXPECT_THAT(rec.events, ElementsAre("enter"));
}

TEST_F(PressMachineTest, TurningClicksOffEndsAPressAtOnce) {
    EXPECT_EQ(run("in down in"), "FSS");
    button->SetClicksDisabled(true);
    // Released; giving the capture back counts as the mouse leaving.
    EXPECT_EQ(look(), 'R');
    EXPECT_EQ(GetCapture(), nullptr);
    // buttonHeld is still true from the first run, so this move arrives with the button down and
    // yet shows the hover look, not the sunken one.
    EXPECT_EQ(run("in up"), "FR") << "no press look on the way back";
}

TEST_F(PressMachineTest, SpaceClicksOnceWhileHeldAndReturnNever) {
    // The key-down gives the press look and the character message the click. The repeats below
    // send both again, marked as held, and must add no click.
    f.key(button, WM_KEYDOWN, VK_SPACE);
    f.key(button, WM_CHAR, ' ');
    for (int i = 0; i < 3; ++i) {
        f.key(button, WM_KEYDOWN, VK_SPACE, true);
        f.key(button, WM_CHAR, ' ', true);
    }
    EXPECT_EQ(look(), 'S');
    f.key(button, WM_KEYUP, VK_SPACE);
    EXPECT_EQ(look(), 'R');
    f.key(button, WM_KEYDOWN, VK_RETURN);
    f.key(button, WM_CHAR, '\r');
    f.key(button, WM_KEYUP, VK_RETURN);
    EXPECT_EQ(clicks(), 1);

    button->OnKeyPress = Bind(&rec, &Recorder::ClearKey);
    // Without the repeat mark this space would count as a new click, so the unchanged count is due
    // to the handler.
    f.key(button, WM_CHAR, ' ');
    EXPECT_EQ(clicks(), 1) << "a handler that clears the key suppresses the click";
}

TEST_F(PressMachineTest, AClickSetsTheFormsModalResultAndTwoQuickClicksAreTwo) {
    // Starts from a value other than mrNone, so that the click's 0 can be seen to overwrite it.
    f.form->SetModalResult(mrCancel);
    run("in down up");
    EXPECT_EQ(f.form->ModalResult(), mrNone) << "the button's 0 is set too";
    button->SetModalResult(mrOk);
    // The system sends the second press of a quick pair as a double-click message, not as another
    // button-down. The button must count it as a press all the same: 1 click before + 2 here = 3.
    f.mouse(button, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    f.mouse(button, WM_LBUTTONUP, 5, 5);
    f.mouse(button, WM_LBUTTONDBLCLK, 5, 5, MK_LBUTTON);
    f.mouse(button, WM_LBUTTONUP, 5, 5);
    EXPECT_EQ(f.form->ModalResult(), mrOk);
    EXPECT_EQ(clicks(), 3);

    // It has no owner, so the test deletes it itself.
    auto* alone = new TyButton(nullptr);  // on no form: only OnClick
    alone->OnClick = Bind(&rec, &Recorder::Click);
    alone->Click();
    EXPECT_EQ(clicks(), 4);
    delete alone;
}

TEST_F(PressMachineTest, ABrickIsNeverPressedAndRaisesDoubleClicks) {
    auto* brick = f.add<TyBrick>();
    TBitmap normal;
    packtest::solid(normal, 20, 10, clRed);
    brick->Appearance()->SetNormalBmp(&normal);
    brick->OnClick = Bind(&rec, &Recorder::Click);
    brick->OnDblClick = Bind(&rec, &Recorder::DblClick);
    f.mouse(brick, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    EXPECT_EQ(brick->GetCurState(), 0);
    f.mouse(brick, WM_LBUTTONUP, 5, 5);
    f.mouse(brick, WM_LBUTTONDBLCLK, 5, 5, MK_LBUTTON);
    f.mouse(brick, WM_LBUTTONUP, 5, 5);
    f.key(brick, WM_KEYDOWN, VK_SPACE);
    EXPECT_EQ(brick->GetCurState(), 0);
    // The second press gives the double click and its release no further click, unlike the button,
    // where a quick pair gives two clicks. The space key adds nothing.
    EXPECT_THAT(rec.events, ElementsAre("click", "dblclick"));
}

TEST_F(PressMachineTest, HidingOrDeletingAControlThatHoldsTheCaptureReleasesIt) {
    run("in");
    button->Hide();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(look(), 'R');
    button->Show();

    // The two ways to hold the capture: by hovering alone, and by a press followed by a move. The
    // messages are sent by hand because run() drives the fixture's button only.
    for (const char* steps : {"in", "in down in"}) {
        SCOPED_TRACE(steps);
        auto* doomed = f.add<TyButton>();
        TBitmap face;
        packtest::solid(face, 20, 10, clRed);
        doomed->Appearance()->SetRaisedBmp(&face);
        f.mouse(doomed, WM_MOUSEMOVE, 5, 5);
        if (std::string(steps) != "in") {
            f.mouse(doomed, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
            f.mouse(doomed, WM_MOUSEMOVE, 6, 6, MK_LBUTTON);
        }
        // Without the capture the checks after the deletion would pass without testing anything.
        ASSERT_EQ(GetCapture(), doomed->Handle());
        // Bound only now and followed by clearing the list, so a leave found later can come only
        // from the deletion.
        doomed->OnMouseLeave = Bind(&rec, &Recorder::Leave);
        rec.events.clear();
        delete doomed;
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_TRUE(rec.events.empty()) << "a handler ran during the deletion";
    }
}

}  // namespace

// Mouse, keys, focus, sizes and order of controls on a real form: capture and clicks by
// control style, mouse messages passed to windowless children, key and focus events,
// CanResize and Resize, tab order, bring to front, and the panel.
#include "support/GuiTest.h"

#include <vcl/ExtCtrls.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using Log = std::vector<std::string>;

// Builds one log entry, such as "down 5,6" from "down", 5 and 6. The expected lists below compare
// whole strings, so the blank and the bare comma are part of what they check.
std::string at(const char* what, int x, int y) {
    return std::string(what) + " " + std::to_string(x) + "," + std::to_string(y);
}

// A windowed control that writes down what reaches it.
class Probe : public TWinControl {
public:
    // The log is held by reference, so a Probe and the Spots of a test write into one list and
    // their entries keep the order in which they came.
    Probe(TComponent* owner, Log& log) : TWinControl(owner), log_(log) {}
    using TWinControl::KeyRepeated;
    int fixedWidth = 0;  // CanResize keeps this width when set
    bool refuse = false;

protected:
    // Logs before handing the message on, so "capture lost" stands ahead of anything the base
    // class does in answer. Windows sends WM_CAPTURECHANGED to the window that loses the capture,
    // also when that window let go itself.
    void WndProc(TMessage& message) override {
        if (message.Msg == WM_CAPTURECHANGED) log_.push_back("capture lost");
        TWinControl::WndProc(message);
    }
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
        // The ssDouble check comes first, so the second press of a double click logs "down2"
        // whichever button it was.
        log_.push_back(at(shift.Contains(ssDouble) ? "down2" : button == mbLeft ? "down" : "rdown", x, y));
    }
    void MouseUp(TMouseButton, TShiftState, int x, int y) override { log_.push_back(at("up", x, y)); }
    void MouseMove(TShiftState, int x, int y) override { log_.push_back(at("move", x, y)); }
    void Click() override { log_.push_back("click"); }
    void DblClick() override { log_.push_back("dblclick"); }
    // None of these overrides calls the base method, so the log holds only that the call was made.
    // The On... events are tested on a plain TWinControl instead.
    void KeyDown(WORD& key, TShiftState) override {
        log_.push_back("keydown " + std::to_string(key) + (KeyRepeated() ? " repeat" : ""));
    }
    void KeyUp(WORD& key, TShiftState) override { log_.push_back("keyup " + std::to_string(key)); }
    // The character is added as it is: a repeated space gives "char ", the space and " repeat",
    // which is why the expected text has three blanks in a row.
    void KeyPress(char& key) override { log_.push_back(std::string("char ") + key + (KeyRepeated() ? " repeat" : "")); }
    void DoEnter() override { log_.push_back("enter"); }
    void DoExit() override { log_.push_back("exit"); }
    // The width is changed in place through the reference, and the result accepts or refuses the
    // new size. A fixedWidth of 0 leaves the width as asked.
    bool CanResize(int& width, int&) override {
        if (fixedWidth) width = fixedWidth;
        return !refuse;
    }
    void Resize() override { log_.push_back("resize " + std::to_string(Width()) + "x" + std::to_string(Height())); }

private:
    Log& log_;
};

// A windowless control that writes down the mouse events it raises.
class Spot : public TGraphicControl {
public:
    // The name sets the entries of several spots apart in the shared log.
    Spot(TComponent* owner, Log& log, std::string name) : TGraphicControl(owner), log_(log), name_(std::move(name)) {}
    void PaintControl(HDC) override {}

protected:
    void MouseDown(TMouseButton, TShiftState, int x, int y) override {
        log_.push_back(at((name_ + " down").c_str(), x, y));
    }
    void MouseUp(TMouseButton, TShiftState, int x, int y) override {
        log_.push_back(at((name_ + " up").c_str(), x, y));
    }
    void MouseMove(TShiftState, int x, int y) override { log_.push_back(at((name_ + " move").c_str(), x, y)); }
    void Click() override { log_.push_back(name_ + " click"); }

private:
    Log& log_;
    std::string name_;
};

// Packs x into the low and y into the high 16 bits, as mouse messages carry them. A negative value
// survives if the receiver reads the halves as signed: -3 must come back as -3 in the drag test.
LPARAM point(int x, int y) {
    return MAKELPARAM(x, y);
}

class InputTest : public ::testing::Test {
protected:
    InputTest() : form(Create<TForm>(nullptr)) {
        form->SetBounds(10, 10, 300, 200);
        // The form owns the probe, so the pointer kept in the fixture is not deleted by it.
        probe = new Probe(form.get(), log);
        probe->SetParent(form.get());
        probe->SetBounds(20, 20, 100, 50);
        form->Show();
        // Drops whatever showing and placing the controls has logged, so each test starts with an
        // empty list.
        log.clear();
    }
    // SendMessage calls the window procedure directly and returns when it is done, so the log can
    // be checked at once. The position is relative to the probe, and the message goes to the
    // probe's window wherever the point lies.
    void send(UINT msg, int x, int y, WPARAM keys = 0) { SendMessageA(probe->Handle(), msg, keys, point(x, y)); }

    std::unique_ptr<TForm> form;
    Log log;
    Probe* probe;
};

TEST_F(InputTest, ALeftPressCapturesTheMouseAndAReleaseInsideClicks) {
    send(WM_LBUTTONDOWN, 5, 6, MK_LBUTTON);
    EXPECT_EQ(GetCapture(), probe->Handle());
    EXPECT_TRUE(probe->MouseCapture());
    // Outside the 100x50 probe on both axes; the move is still reported, in the probe's own
    // coordinates.
    send(WM_MOUSEMOVE, 150, -3, MK_LBUTTON);
    send(WM_LBUTTONUP, 7, 8);
    EXPECT_EQ(GetCapture(), nullptr);
    // Capture goes back before the click, the click before MouseUp.
    EXPECT_THAT(log, ElementsAre("down 5,6", "move 150,-3", "capture lost", "click", "up 7,8"));

    log.clear();
    send(WM_LBUTTONDOWN, 5, 6, MK_LBUTTON);
    // The probe is 100 wide, so its columns run from 0 to 99 and x = 100 is the first one outside.
    send(WM_LBUTTONUP, 100, 8);  // released outside: no click
    send(WM_RBUTTONDOWN, 5, 6, MK_RBUTTON);
    EXPECT_EQ(GetCapture(), nullptr) << "only the left button captures";
    EXPECT_THAT(log, ElementsAre("down 5,6", "capture lost", "up 100,8", "rdown 5,6"));
}

TEST_F(InputTest, APressReleasesTheCaptureHeldBeforeAndControlStyleDecides) {
    SetCapture(probe->Handle());  // as a control tracking the mouse over it
    send(WM_LBUTTONDOWN, 1, 1, MK_LBUTTON);
    EXPECT_EQ(GetCapture(), probe->Handle());
    // "capture lost" comes ahead of "down": the old capture is let go before MouseDown, and the
    // probe then holds a new one, as the check above shows.
    EXPECT_THAT(log, ElementsAre("capture lost", "down 1,1"));
    send(WM_LBUTTONUP, 1, 1);

    log.clear();
    probe->SetControlStyle({csSetCaption});  // neither capture nor clicks
    send(WM_LBUTTONDOWN, 1, 1, MK_LBUTTON);
    EXPECT_EQ(GetCapture(), nullptr);
    send(WM_LBUTTONUP, 1, 1);
    EXPECT_THAT(log, ElementsAre("down 1,1", "up 1,1"));
}

TEST_F(InputTest, DoubleClicksByControlStyle) {
    struct Case {
        TControlStyle style;
        Log expected;
    };
    // Neither style has csCaptureMouse, so no "capture lost" appears. With csDoubleClicks the
    // second press gives "dblclick" and "down2", and its release does not click again; without it
    // the same message counts as an ordinary press with a click of its own.
    const Case cases[] = {
        {{csClickEvents, csDoubleClicks}, {"down 1,1", "click", "up 1,1", "dblclick", "down2 1,1", "up 1,1"}},
        {{csClickEvents}, {"down 1,1", "click", "up 1,1", "down 1,1", "click", "up 1,1"}},
    };
    for (const Case& c : cases) {
        log.clear();
        probe->SetControlStyle(c.style);
        send(WM_LBUTTONDOWN, 1, 1, MK_LBUTTON);
        send(WM_LBUTTONUP, 1, 1);
        // Windows sends this message in place of the second WM_LBUTTONDOWN, so a double click is
        // down, up, double click, up.
        send(WM_LBUTTONDBLCLK, 1, 1, MK_LBUTTON);
        send(WM_LBUTTONUP, 1, 1);
        EXPECT_EQ(log, c.expected) << c.style.Contains(csDoubleClicks);
    }
}

TEST_F(InputTest, MouseMessagesReachTheTopmostEnabledWindowlessChild) {
    auto* lower = new Spot(form.get(), log, "lower");
    auto* upper = new Spot(form.get(), log, "upper");
    // The order of parenting sets the stacking: the spot given its parent last lies on top.
    for (Spot* s : {lower, upper}) s->SetParent(probe);
    lower->SetBounds(10, 10, 40, 20);
    upper->SetBounds(30, 10, 40, 20);
    // The lower spot covers x 10 to 49 and the upper one 30 to 69, both y 10 to 29, so 35,15 lies
    // in both. It is 5,5 counted from the upper spot's corner and 25,5 from the lower one's.
    send(WM_MOUSEMOVE, 35, 15);  // both: the upper one
    send(WM_MOUSEMOVE, 15, 15);
    send(WM_MOUSEMOVE, 90, 40);  // neither: the probe itself
    upper->SetEnabled(false);
    // A disabled spot is passed over, and the move goes to the enabled one beneath it, not to the
    // probe.
    send(WM_MOUSEMOVE, 35, 15);
    upper->SetEnabled(true);
    lower->BringToFront();
    send(WM_MOUSEMOVE, 35, 15);
    EXPECT_THAT(log,
                ElementsAre("upper move 5,5", "lower move 5,5", "move 90,40", "lower move 25,5", "lower move 25,5"));
}

TEST_F(InputTest, AWindowlessChildKeepsTheMouseThroughItsParentWhileCaptured) {
    auto* spot = new Spot(form.get(), log, "spot");
    spot->SetParent(probe);
    spot->SetBounds(10, 10, 20, 20);
    send(WM_LBUTTONDOWN, 15, 15, MK_LBUTTON);
    // A windowless control has no handle to capture with, so the window capture is the probe's,
    // while MouseCapture tells which control it is held for.
    EXPECT_EQ(GetCapture(), probe->Handle());
    EXPECT_TRUE(spot->MouseCapture());
    EXPECT_FALSE(probe->MouseCapture());
    // Counted from the spot's corner at 10,10 this is 85,-8: while captured, the position is still
    // converted for the child, even outside it.
    send(WM_MOUSEMOVE, 95, 2, MK_LBUTTON);  // dragged off the child
    // 20,20 is 10,10 within the 20x20 spot, so the release is inside and clicks.
    send(WM_LBUTTONUP, 20, 20);
    EXPECT_EQ(GetCapture(), nullptr);
    send(WM_MOUSEMOVE, 95, 2);  // no longer captured: the probe's own
    EXPECT_THAT(log, ElementsAre("spot down 5,5", "spot move 85,-8", "capture lost", "spot click", "spot up 10,10",
                                 "move 95,2"));

    // A child that goes while it holds the capture gives it back.
    log.clear();
    send(WM_LBUTTONDOWN, 15, 15, MK_LBUTTON);
    // Deleting the spot must also take it out of the probe's children; the next move at 15,15,
    // where it lay, then reaches the probe itself.
    delete spot;
    EXPECT_EQ(GetCapture(), nullptr);
    send(WM_MOUSEMOVE, 15, 15);
    EXPECT_THAT(log, ElementsAre("spot down 5,5", "capture lost", "move 15,15"));
}

TEST_F(InputTest, KeysCharactersAndFocusReachTheControl) {
    struct Keys : TObject {
        Log* log;
        void Down(TObject*, WORD& key, TShiftState) { log->push_back("OnKeyDown " + std::to_string(key)); }
        void Press(TObject*, char& key) {
            log->push_back(std::string("OnKeyPress ") + key);
            // A key of 0 tells the control that the character has been dealt with.
            key = 0;
        }
        void Enter(TObject*) { log->push_back("OnEnter"); }
    } keys;
    keys.log = &log;
    SendMessageA(probe->Handle(), WM_KEYDOWN, VK_SPACE, 1);
    // Bit 30 of lParam says that the key was already down before this message, which is what
    // KeyRepeated goes by; the low word is the repeat count.
    SendMessageA(probe->Handle(), WM_KEYDOWN, VK_SPACE, 1 | (1 << 30));
    SendMessageA(probe->Handle(), WM_CHAR, ' ', 1 | (1 << 30));
    // A key release has both bit 30 and bit 31 set. The constant is unsigned because 3 shifted by
    // 30 does not fit a signed int.
    SendMessageA(probe->Handle(), WM_KEYUP, VK_SPACE, 1 | (3u << 30));
    probe->SetFocus();
    // Moving the focus to the form is what makes the probe log "exit".
    form->SetFocus();
    EXPECT_THAT(log, ElementsAre("keydown 32", "keydown 32 repeat", "char   repeat", "keyup 32", "enter", "exit"));

    // The events of a plain control.
    auto* plain = new TWinControl(form.get());
    plain->SetParent(form.get());
    plain->OnKeyDown = Bind(&keys, &Keys::Down);
    plain->OnKeyPress = Bind(&keys, &Keys::Press);
    plain->OnEnter = Bind(&keys, &Keys::Enter);
    log.clear();
    SendMessageA(plain->Handle(), WM_KEYDOWN, VK_RETURN, 1);
    SendMessageA(plain->Handle(), WM_CHAR, 'a', 1);
    plain->SetFocus();
    EXPECT_THAT(log, ElementsAre("OnKeyDown 13", "OnKeyPress a", "OnEnter"));
}

TEST_F(InputTest, CanResizeDecidesTheSizeAndResizeFollowsAChange) {
    probe->fixedWidth = 30;
    probe->SetBounds(5, 6, 100, 40);
    RECT r;
    GetWindowRect(probe->Handle(), &r);
    EXPECT_EQ(r.right - r.left, 30);
    EXPECT_EQ(r.bottom - r.top, 40);
    // The width is cut to 30 again, so the size stays 30x40 and only the position changes: no
    // second "resize" entry.
    probe->SetBounds(7, 8, 100, 40);  // moved only
    probe->refuse = true;
    // A refusal drops the whole call, position included, so Left stays 7 from the call before.
    probe->SetBounds(0, 0, 50, 50);
    EXPECT_EQ(probe->Left(), 7);
    EXPECT_EQ(probe->Height(), 40);
    EXPECT_THAT(log, ElementsAre("resize 30x40"));
}

TEST_F(InputTest, TabOrderIsThePlaceAmongTheWindowedSiblings) {
    auto make = [&] {
        auto* c = new TWinControl(form.get());
        c->SetParent(form.get());
        return c;
    };
    TWinControl* a = make();
    TWinControl* b = make();
    // The places follow the order of parenting: probe 0, a 1, b 2. Moving b to 0 pushes the other
    // two back by one.
    EXPECT_EQ(probe->TabOrder(), 0);
    EXPECT_EQ(b->TabOrder(), 2);
    b->SetTabOrder(0);
    EXPECT_EQ(b->TabOrder(), 0);
    EXPECT_EQ(probe->TabOrder(), 1);
    EXPECT_EQ(a->TabOrder(), 2);
    // Places out of range are drawn to the nearest end: -5 becomes 0 and, among three controls, 99
    // becomes 2.
    a->SetTabOrder(-5);
    EXPECT_EQ(a->TabOrder(), 0);
    a->SetTabOrder(99);
    EXPECT_EQ(a->TabOrder(), 2);

    auto* late = new TWinControl(form.get());
    // The wish is remembered until there is a parent. The order is b, probe, a by then, so late
    // goes in between b and probe, and moves up to 0 once b is deleted.
    late->SetTabOrder(1);  // no parent yet
    EXPECT_EQ(late->TabOrder(), -1);
    late->SetParent(form.get());
    EXPECT_EQ(late->TabOrder(), 1);
    delete b;
    EXPECT_EQ(late->TabOrder(), 0);
}

TEST(PanelTest, PaintsItsColourBevelAndCaption) {
    std::unique_ptr<TForm> form(Create<TForm>(nullptr));
    form->SetBounds(20, 20, 200, 150);
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(10, 10, 120, 40);
    panel->SetColor(clYellow);
    panel->Font()->SetColor(clBlue);
    panel->SetCaption("WWWW");
    form->Show();
    UpdateWindow(form->Handle());
    // The condition never holds, so this handles messages until the time limit has passed and the
    // painting has had time to happen.
    guitest::pumpUntil([] { return false; }, 200);
    vcl::unique_hdc_window dc(panel->Handle());
    EXPECT_EQ(GetPixel(dc.get(), 0, 0), GetSysColor(COLOR_BTNHIGHLIGHT)) << "raised bevel";
    // The last pixel of the 120x40 panel, where a raised bevel is dark.
    EXPECT_EQ(GetPixel(dc.get(), 119, 39), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(dc.get(), 5, 20), RGB(255, 255, 0));
    // Counts the pixels of pure blue in the middle. A low threshold is used because the shape and
    // smoothing of the letters depend on the font settings.
    int blue = 0;
    for (int x = 30; x < 90; ++x)
        for (int y = 5; y < 35; ++y) blue += GetPixel(dc.get(), x, y) == RGB(0, 0, 255);
    EXPECT_GT(blue, 20) << "no caption in the middle";

    panel->SetBevelOuter(bvNone);
    panel->SetCaption("");
    // Repaint draws at once, so the pixels can be read without handling messages first.
    panel->Repaint();
    EXPECT_EQ(GetPixel(dc.get(), 0, 0), RGB(255, 255, 0));
    EXPECT_EQ(GetPixel(dc.get(), 60, 20), RGB(255, 255, 0));
}

}  // namespace

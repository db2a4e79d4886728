// uiSafe: calls from a worker reach the progress windows on the main thread in
// their order, also while the main thread is busy; bringToFront and the
// presentation's windows.
#include "app/run/UiSafe.h"

#include "RecordingScreens.h"
#include "support/GuiTest.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(UiSafe, WorkerCallsRunOnTheMainThreadInOrderWhileItIsBusy) {
    RecordingScreens screens;
    progressScreens = &screens;
    TThreadUiSafe safe;
    std::vector<std::string> returned;  // what the worker saw after each call
    std::thread worker([&] {
        safe.playStep(TThreadUiSafe::kEndOfStep);
        returned.push_back(std::to_string(screens.calls.size()));
        safe.showVoltage(3);
        safe.refreshStatus();  // raises in the window; the caller goes on
        float usages[2] = {12.7f, 99.0f};
        safe.showUsage(40, usages, 2);
        usages[0] = 0;  // read by the target before the call returned
        safe.showCounter(7);
        returned.push_back(std::to_string(screens.calls.size()));
    });
    Sleep(300);  // busy: nothing runs meanwhile
    EXPECT_TRUE(screens.calls.empty());
    ASSERT_TRUE(guitest::pumpUntil([&] { return screens.calls.size() == 6; }, 5000));
    worker.join();
    EXPECT_EQ(screens.calls, std::vector<std::string>({"playStep 99", "resetPercentage", "showVoltage 3",
                                                       "refreshStatus", "showUsage 40 12 99", "showCounter 7"}));
    EXPECT_EQ(returned, std::vector<std::string>({"2", "6"}));
    EXPECT_TRUE(screens.allOnMain);
    progressScreens = nullptr;
}

// A top-level window of a registered class, shown and given the foreground.
class TopWindow {
public:
    explicit TopWindow(const char* className) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = className;
        RegisterClassA(&wc);
        window_ = CreateWindowExA(0, className, className, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, nullptr,
                                  nullptr, wc.hInstance, nullptr);
    }
    ~TopWindow() { DestroyWindow(window_); }
    HWND get() const { return window_; }
    void toFront() const {
        SetForegroundWindow(window_);
        guitest::pumpUntil([&] { return GetForegroundWindow() == window_; }, 2000);
    }

private:
    HWND window_;
};

TEST(BringToFront, LeavesAPresentationWindowInFront) {
    TopWindow ours("PellamTestOwn");
    for (const char* presentation : {"TfrmGuiMaster", "MyOleControl", "TfrmGuiBackground"}) {
        SCOPED_TRACE(presentation);
        TopWindow front(presentation);
        front.toFront();
        ASSERT_EQ(GetForegroundWindow(), front.get());
        bringToFront(ours.get());
        EXPECT_EQ(GetForegroundWindow(), front.get());
    }
}

TEST(BringToFront, TakesTheForegroundFromAnotherWindowAndRestoresAMinimisedOne) {
    TopWindow ours("PellamTestOwn2");
    TopWindow other("PellamTestOther");
    ShowWindow(ours.get(), SW_MINIMIZE);
    other.toFront();
    ASSERT_EQ(GetForegroundWindow(), other.get());
    bringToFront(ours.get());
    EXPECT_EQ(GetForegroundWindow(), ours.get());
    EXPECT_FALSE(IsIconic(ours.get()));
}

}  // namespace

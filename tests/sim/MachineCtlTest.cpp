// machinectl.exe, the simulated machine's Windows side: the restart entry it reads,
// how a program it runs ended, and the user's answer to a concluded run and the
// frozen main thread, played on windows of this test that carry the program's class
// names.
#include "support/BoardFixture.h"
#include "support/GuiTest.h"
#include "vcl/Handle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

constexpr char kRunKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char kEntryName[] = "TARKA ORVANE";

testsupport::ProcessResult machinectl(const std::string& args) {
    return testsupport::runProcess(testsupport::binDir() + "machinectl.exe " + args, 30000);
}

// The messages that reached the test's windows.
std::string g_clicked;  // the text of the button clicked last
std::atomic<bool> g_closeAsked{false};

LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONUP) g_clicked = "movie";
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        char text[16] = {};
        GetWindowTextA(reinterpret_cast<HWND>(lParam), text, sizeof text);
        g_clicked = text;
    }
    if (message == WM_CLOSE) {
        g_closeAsked = true;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A window of the class `className` with `style`, owned by `owner`.
vcl::unique_hwnd makeWindow(const char* className, DWORD style, HWND owner = nullptr) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = recordingProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    return vcl::unique_hwnd(
        CreateWindowExA(0, className, "", style, 0, 0, 300, 200, owner, nullptr, wc.hInstance, nullptr));
}

class MachineCtl : public ::testing::Test {
protected:
    void SetUp() override {
        g_clicked.clear();
        g_closeAsked = false;
        deleteRunValue();
    }
    void TearDown() override { deleteRunValue(); }

    static void deleteRunValue() { RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, kRunKey, kEntryName); }

    testsupport::BoardFixture board;
};

TEST_F(MachineCtl, EntryIsTheTaskElseTheRunValue) {
    testsupport::ProcessResult none = machinectl("entry");
    EXPECT_EQ(none.exitCode, 1u);
    EXPECT_EQ(none.output, "");

    const std::string run = "\"C:\\Pellam\\PellamSim.exe\" -contauto -closebystop";
    ASSERT_EQ(RegSetKeyValueA(HKEY_LOCAL_MACHINE, kRunKey, kEntryName, REG_SZ, run.c_str(),
                              static_cast<DWORD>(run.size() + 1)),
              ERROR_SUCCESS);
    testsupport::ProcessResult fromRun = machinectl("entry");
    EXPECT_EQ(fromRun.exitCode, 0u);
    EXPECT_EQ(fromRun.output, run + "\r\n");

    testsupport::writeFile(board.path() + ".tasks",
                           "Other\tC:\\x.exe\t -y\n"
                           "tarka orvane\tC:\\Pr\xC3\xBC"
                           "fung\\PellamSim.exe\t -contauto -aging\n");
    testsupport::ProcessResult fromTask = machinectl("entry");
    EXPECT_EQ(fromTask.exitCode, 0u);
    EXPECT_EQ(fromTask.output,
              "\"C:\\Pr\xC3\xBC"
              "fung\\PellamSim.exe\" -contauto -aging\r\n")
        << "the task, by name in any case, before the Run value";
}

// How a program on the board ended: by itself (whatever its exit code), killed (here
// with exit code 0, as Wine also reports a process killed from Linux), or crashed.
TEST_F(MachineCtl, RunTellsANormalEndFromAKillAndACrash) {
    board.reset();
    const struct {
        const char* how;
        const char* result;
    } cases[] = {
        {"end 0", "result end 0"},
        {"end 3", "result end 3"},
        {"kill", "result killed 0"},
        {"crash", "result crash 0xC0000005"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const std::string command = testsupport::binDir() + "sim_end_probe.exe " + c.how;
        const testsupport::ProcessResult run = machinectl("run \"" + command + "\"");
        EXPECT_EQ(run.exitCode, 0u) << run.output;
        EXPECT_EQ(run.output, "start " + command + "\r\n" + c.result + "\r\n");
    }
}

// The completion screen's OK: a button of that text, or the movie window that draws
// the program's buttons, owned by the screen.
TEST_F(MachineCtl, ClosePressesOkOnTheCompletionScreenElseClosesTheControlWindow) {
    testsupport::ProcessResult nothing = machinectl("close");
    EXPECT_EQ(nothing.exitCode, 1u);
    EXPECT_EQ(nothing.output, "none\r\n");

    vcl::unique_hwnd control = makeWindow("TfrmPellamMain", WS_OVERLAPPEDWINDOW);
    ASSERT_TRUE(control);
    for (bool movie : {false, true}) {
        SCOPED_TRACE(movie);
        g_clicked.clear();
        vcl::unique_hwnd screen = makeWindow("TfrmGuiComplete", WS_POPUP | WS_VISIBLE);
        ASSERT_TRUE(screen);
        CreateWindowExA(0, "BUTTON", "Details", WS_CHILD | WS_VISIBLE, 0, 0, 80, 24, screen.get(), nullptr, nullptr,
                        nullptr);
        vcl::unique_hwnd hiddenMovie = makeWindow("MyOleControl", WS_POPUP, screen.get());
        vcl::unique_hwnd okMovie;
        if (movie)
            okMovie = makeWindow("MyOleControl", WS_POPUP | WS_VISIBLE, screen.get());
        else
            CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE, 100, 0, 80, 24, screen.get(), nullptr, nullptr,
                            nullptr);
        testsupport::ProcessResult pressed = machinectl("close");
        EXPECT_EQ(pressed.exitCode, 0u);
        EXPECT_EQ(pressed.output, "ok\r\n");
        EXPECT_TRUE(guitest::pumpUntil([] { return !g_clicked.empty(); })) << "a click";
        EXPECT_EQ(g_clicked, movie ? "movie" : "OK");
        EXPECT_FALSE(g_closeAsked);
    }

    vcl::unique_hwnd hiddenScreen = makeWindow("TfrmGuiComplete", WS_POPUP);
    CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE, 0, 0, 80, 24, hiddenScreen.get(), nullptr, nullptr,
                    nullptr);
    testsupport::ProcessResult closed = machinectl("close");
    EXPECT_EQ(closed.exitCode, 0u);
    EXPECT_EQ(closed.output, "close\r\n");
    EXPECT_TRUE(guitest::pumpUntil([] { return g_closeAsked.load(); })) << "the hidden control window asked to close";
}

// Windows made by `make` on a thread of their own that handles their messages until
// the object goes: machinectl's calls on them from its process wait for those.
class WindowThread {
public:
    explicit WindowThread(std::function<std::vector<vcl::unique_hwnd>()> make)
        : thread_([this, make] {
              std::vector<vcl::unique_hwnd> made = make();
              id_ = GetCurrentThreadId();
              MSG msg;
              while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
          }) {
        while (!id_) Sleep(10);
    }
    ~WindowThread() {
        PostThreadMessageA(id_, WM_QUIT, 0, 0);
        thread_.join();
    }
    DWORD id() const { return id_; }

private:
    std::atomic<DWORD> id_{0};
    std::thread thread_;
};

TEST_F(MachineCtl, FreezeSuspendsTheThreadOfTheControlWindow) {
    testsupport::ProcessResult nothing = machinectl("freeze");
    EXPECT_EQ(nothing.exitCode, 1u);

    WindowThread owner([] {
        std::vector<vcl::unique_hwnd> made;
        made.push_back(makeWindow("TfrmPellamMain", WS_OVERLAPPEDWINDOW));
        return made;
    });
    testsupport::ProcessResult frozen = machinectl("freeze");
    EXPECT_EQ(frozen.exitCode, 0u) << frozen.output;
    EXPECT_EQ(frozen.output, "froze thread " + std::to_string(owner.id()) + "\r\n");
    vcl::unique_handle thread(OpenThread(THREAD_SUSPEND_RESUME, FALSE, owner.id()));
    ASSERT_TRUE(thread);
    EXPECT_EQ(ResumeThread(thread.get()), 1u) << "suspended once";
}

}  // namespace

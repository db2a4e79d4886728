// Runs the simulated program, PellamSim.exe, as the user would start it.
#include "ProgramLog.h"
#include "companions/TyTaskSched/TyTaskSched.h"
#include "firmware/ItemCatalog.h"
#include "sim/TaskList.h"
#include "support/BoardFixture.h"
#include "support/DialogWatcher.h"
#include "support/TestSupport.h"
#include "vcl/Handle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Compared with the box's whole text, so the line break and punctuation must match the program's.
const char* const kRealTimeText =
    "Pellam cannot launch when IXTU is enabled.\n"
    "Please restart your system, set the \"IXTU Realtime Support\" BIOS item to [Disable], and launch Pellam again.";

// Each test gets its own board and temporary folder. Both real-time options start at 0, with which
// the program is not refused, so a test sets them only when it wants the refusal.
class ProgramRun : public testing::Test {
protected:
    void SetUp() override { setRealTime(0, 0); }

    void setRealTime(uint32_t a, uint32_t b) { board.setOptions({{ITEM_IXTU_A, a}, {ITEM_IXTU_B, b}}); }

    // The program runs on this test's board (PELLAM_BOARD is inherited).
    testsupport::ProcessResult run(const std::string& program, const std::string& args, DWORD timeoutMs = 60000) {
        // The quotes keep a program path with spaces together as one argument.
        return testsupport::runProcess("\"" + program + "\" " + args, timeoutMs);
    }

    testsupport::BoardFixture board;
    testsupport::TempDir dir;
    std::string program = testsupport::binDir() + "sim\\PellamSim.exe";
};

TEST_F(ProgramRun, WithoutAModeSwitchEndsWithExitCode1) {
    // Pellam.exe finds no driver device here: the real-time check is skipped.
    std::string real = testsupport::binDir() + "Pellam.exe";
    for (const std::string& exe : {program, real}) {
        for (const char* args : {"", "-aging -contauto", "-nowatchdog"}) {
            // No box is expected. The watcher still has to run, as it would answer an unexpected
            // box and let the check below report it, where otherwise the program would hang until
            // the timeout.
            DialogWatcher boxes("Pellam", IDOK);
            testsupport::ProcessResult r = run(exe, args);
            EXPECT_FALSE(r.timedOut) << exe << " " << args;
            EXPECT_EQ(r.exitCode, 1u) << exe << " " << args;
            EXPECT_TRUE(boxes.texts().empty()) << exe << " " << args;
        }
    }
}

// In these cases a start is refused only when both values are 4 or more: 7 and 5 are refused,
// while 3 and 4 or 4 and 0 are accepted.
struct RealTimeCase {
    uint32_t a, b;
    const char* args;
    bool refused;
    DWORD exitCode;
};

class RealTimeStart : public ProgramRun, public testing::WithParamInterface<RealTimeCase> {};

// An accepted start without a mode switch ends with 1 and a refused one with 0, so the exit code
// tells the two apart even without the box.
TEST_P(RealTimeStart, RefusalShowsItsMessageAndEndsWith0) {
    const RealTimeCase& c = GetParam();
    setRealTime(c.a, c.b);
    DialogWatcher boxes("Pellam", IDOK);
    testsupport::ProcessResult r = run(program, c.args);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, c.exitCode);
    if (c.refused)
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{kRealTimeText});
    else
        EXPECT_TRUE(boxes.texts().empty());
}

// Without a mode switch an accepted start ends with 1 before any window; a refused
// one shows its message first, whatever the switches.
INSTANTIATE_TEST_SUITE_P(Cases, RealTimeStart,
                         testing::Values(RealTimeCase{4, 4, "", true, 0}, RealTimeCase{7, 5, "-swdebug", true, 0},
                                         RealTimeCase{4, 0, "", false, 1}, RealTimeCase{0, 4, "", false, 1},
                                         RealTimeCase{3, 4, "", false, 1}));

// The Task Scheduler's file of the task "TARKA ORVANE".
bool restartTaskFileExists() {
    char system[MAX_PATH];
    UINT length = GetSystemDirectoryA(system, MAX_PATH);
    // GetSystemDirectoryA returns the length without the terminator, which is just what the string
    // constructor needs.
    return GetFileAttributesA((std::string(system, length) + "\\Tasks\\TARKA ORVANE").c_str()) !=
           INVALID_FILE_ATTRIBUTES;
}

TEST_F(ProgramRun, RefusalRemovesTheRestartEntry) {
    // The entry of a run, as the simulated library registers it.
    vcl::unique_hmodule library(LoadLibraryA((testsupport::binDir() + "sim\\TyTaskSched.dll").c_str()));
    auto registerTask = vcl::libraryFunction<RegisterScheduledTaskProc>(library.get(), "RegisterScheduledTask");
    ASSERT_NE(registerTask, nullptr);
    const std::wstring programW(program.begin(), program.end());
    // Registered from the test's process, with the arguments of a restart, so that the program
    // finds an entry it did not make itself.
    ASSERT_EQ(registerTask(L"TARKA ORVANE", programW.c_str(), L" -contauto -closebystop"), 1);
    // The entry must exist in both places, the board's task list and the task file, before the
    // program runs. Otherwise finding it gone afterwards would prove nothing.
    ASSERT_EQ(simboard::loadTasks(board.path()).size(), 1u);
    ASSERT_TRUE(restartTaskFileExists());
    const std::string log = testsupport::binDir() + "sim\\PellamSim.aging.log";
    // The log lies beside the program and keeps the lines of earlier runs, so the test counts them
    // first and then expects exactly one more.
    const size_t logLines = programLogTexts(log).size();

    // Set only now, after the entry is in place, so that the refusal is what removes it.
    setRealTime(4, 4);
    DialogWatcher boxes("Pellam", IDOK);
    testsupport::ProcessResult r = run(program, "-closebystop");
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0u);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{kRealTimeText});
    EXPECT_TRUE(simboard::loadTasks(board.path()).empty());
    EXPECT_FALSE(restartTaskFileExists());
    const std::vector<std::string> lines = programLogTexts(log);
    ASSERT_EQ(lines.size(), logLines + 1);
    EXPECT_EQ(lines.back(), "setAutorun - delete vista schedule task");
}

// Waits for the control window of PellamSim.exe (other test programs may show one
// of their own meanwhile) and for the program's message loop, notes whether the
// window is shown by then, and closes it.
class ControlWindowCloser {
public:
    // Starts looking at once. found_ and visible_ are declared before thread_, so they are
    // initialized before the thread can write them.
    ControlWindowCloser() : thread_([this] { run(); }) {}
    ~ControlWindowCloser() { thread_.join(); }
    bool found() const { return found_; }
    bool visible() const { return visible_; }

private:
    void run() {
        DWORD start = GetTickCount();
        while (GetTickCount() - start < 30000) {
            // The window may not exist yet, so the search is repeated every 50 ms for up to 30 s
            // from the start.
            if (HWND w = find()) {
                found_ = true;
                // The window exists during its creation; the application shows it (or
                // not) before its message loop starts, which answers a sent message.
                DWORD_PTR answer = 0;
                // The call returns 0 when no answer comes within its 1000 ms, as during a long
                // creation, and is then repeated within the same 30 s.
                while (!SendMessageTimeoutA(w, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &answer) &&
                       GetTickCount() - start < 30000) {
                }
                visible_ = IsWindowVisible(w) != FALSE;
                // Comes last: the close lets the program end and run() return in the test, which
                // then reads both flags. They must have been set by then.
                PostMessageA(w, WM_CLOSE, 0, 0);
                return;
            }
            Sleep(50);
        }
    }
    static HWND find() {
        HWND w = nullptr;
        // Each search continues behind the window found before, so a window of the same class in
        // another process is passed over instead of ending the search.
        while ((w = FindWindowExA(nullptr, w, "TfrmPellamMain", nullptr))) {
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            vcl::unique_handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
            char image[MAX_PATH] = {};
            DWORD size = MAX_PATH;
            // The process is told by its image path, since the class name alone would also match a
            // test program's window.
            if (process && QueryFullProcessImageNameA(process.get(), 0, image, &size) &&
                std::string(image).find("PellamSim.exe") != std::string::npos)
                return w;
        }
        return nullptr;
    }
    std::atomic<bool> found_{false}, visible_{false};
    std::thread thread_;
};

TEST_F(ProgramRun, ControlWindowIsShownOnlyWithoutCloseByStop) {
    struct Case {
        const char* args;
        bool visible;
    };
    // The second and third cases show that -closebystop hides the window, but not when -swdebug is
    // given too. -DIRECT hides it as well.
    for (Case c : {Case{"-swdebug", true}, Case{"-closebystop -swdebug", true}, Case{"-closebystop", false},
                   Case{"-DIRECT", false}}) {
        testsupport::ProcessResult r;
        {
            // Must be running before the program starts, because run() blocks until the program
            // has ended and only the closer ends it.
            ControlWindowCloser closer;
            r = run(program, c.args);
            EXPECT_TRUE(closer.found()) << c.args;
            EXPECT_EQ(closer.visible(), c.visible) << c.args;
        }
        EXPECT_FALSE(r.timedOut) << c.args;
        EXPECT_EQ(r.exitCode, 0u) << c.args;
    }
}

// Libraries come from the program's folder only: the copies in the current folder
// and on PATH are not taken.
TEST_F(ProgramRun, MissingLibrariesAreReportedAndEndTheProgram) {
    // The copy lies alone in a temporary folder, so its own folder lacks both libraries.
    std::string copy = dir.file("PellamSim.exe");
    ASSERT_TRUE(CopyFileA(program.c_str(), copy.c_str(), FALSE));
    std::string libraries = testsupport::binDir() + "sim";
    // The folder that does hold the libraries becomes the current one here and also goes first on
    // PATH below. A loader that searched either place would find them and show no message.
    testsupport::CurrentFolder current(libraries);
    ASSERT_TRUE(current.changed());
    char path[32767];
    // The returned length leaves out the terminator and is 0 when PATH is not set, so the buffer
    // ends correctly in both cases.
    path[GetEnvironmentVariableA("PATH", path, sizeof path)] = 0;
    auto runCopy = [&] {
        return testsupport::runProcess("\"" + copy + "\" -swdebug", 60000, {{"PATH", libraries + ";" + path}});
    };
    {
        DialogWatcher boxes("Pellam", IDOK);
        testsupport::ProcessResult r = runCopy();
        ASSERT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, 0u);
        // The missing CPU-load library is reported first and does not stop the start; the program
        // goes on to the register library and then ends, still with exit code 0.
        EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Load Loadmon.dll failed !",
                                                           "Open IO library faile..please install io driver first.."}));
    }
    // With the CPU-load library beside it only the register library is missing.
    std::string loadmon = testsupport::binDir() + "sim\\Loadmon.dll";
    ASSERT_TRUE(CopyFileA(loadmon.c_str(), dir.file("Loadmon.dll").c_str(), FALSE));
    {
        DialogWatcher boxes("Pellam", IDOK);
        testsupport::ProcessResult r = runCopy();
        ASSERT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, 0u);
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Open IO library faile..please install io driver first.."});
    }
}

TEST(ProgramManifest, AsksForAdministratorRightsAndNamesTheSupportedSystems) {
    for (const char* name : {"Pellam.exe", "sim\\PellamSim.exe"}) {
        std::string exe = testsupport::binDir() + name;
        // Loaded as data, so no code of the program runs and the test needs none of the rights the
        // manifest asks for.
        HMODULE module = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr) << exe;
        // Type 24 is RT_MANIFEST, and 1 is the resource number Windows uses for the manifest of an
        // executable.
        HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
        ASSERT_NE(resource, nullptr) << exe;
        // The resource has no terminator, so its size is passed along. The string is a copy and
        // does not depend on the module staying loaded.
        std::string manifest(static_cast<const char*>(LockResource(LoadResource(module, resource))),
                             SizeofResource(module, resource));
        EXPECT_NE(manifest.find("level=\"requireAdministrator\""), std::string::npos);
        for (const char* os : {"{e2011457-1546-43c5-a5fe-008deee3d3f0}", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
                               "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
                               "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"})
            EXPECT_NE(manifest.find(os), std::string::npos) << os;
        FreeLibrary(module);
    }
}

}  // namespace

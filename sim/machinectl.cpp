// machinectl.cpp - the Windows side of the simulated machine (tools/machine): what
// Windows and the user do inside the machine's Wine prefix.
//
//   machinectl entry          print the restart entry's command line (exit 1: none)
//   machinectl run COMMAND    start a command line and wait until the program ends
//                             (normally, killed or crashed), the machine halts or
//                             reboots, or the run concludes
//   machinectl close          press OK on the completion screen, else close the
//                             control window (exit 1: neither is there)
//   machinectl freeze         suspend the thread that owns the control window, as a
//                             frozen main thread would stop (exit 1: no window)
//   machinectl stop           press Stop on the progress screens once it shows
//                             (exit 1: not within 60 s)
//   machinectl press TEXT     press the control window's button that reads TEXT and
//                             is not hidden, also while the window is (exit 1: none)
//
// The board is simboard::boardPath() (PELLAM_BOARD); the user reads the completion
// screen for PELLAM_MACHINE_READ_MS before pressing OK. Texts are UTF-8. Exit code 2
// on bad input or a failure.
#include "sim/SimBoard.h"
#include "sim/TaskList.h"
#include "vcl/Handle.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr char kUsage[] =
    "usage: machinectl entry | run COMMAND | close | freeze | stop | press TEXT\n"
    "  entry     print the restart entry's command line (exit 1: none)\n"
    "  run       start COMMAND and wait; the last line says how it ended:\n"
    "            result ENDING | result hang | result watchdog | result power | result reboot |\n"
    "            result concluded ok|ok+close|close|none ENDING|running\n"
    "            where ENDING is end CODE (a normal end), killed CODE or crash 0xCODE\n"
    "  close     press OK on the completion screen, else close the control window\n"
    "  freeze    suspend the thread that owns the control window\n"
    "  stop      press Stop on the progress screens once it shows\n"
    "  press     press the control window's button that reads TEXT\n";

constexpr char kEntryName[] = "TARKA ORVANE";
constexpr wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char kControlWindowClass[] = "TfrmPellamMain";
constexpr char kCompletionScreenClass[] = "TfrmGuiComplete";
constexpr char kStopScreenClass[] = "TfrmGuiStop";
constexpr char kMovieButtonClass[] = "MyOleControl";

constexpr DWORD kErrorSeverity = 0xC0000000;  // of the status codes of exceptions
constexpr DWORD kPollMs = 100;
constexpr DWORD kScreenWaitMs = 3000;      // for the completion screen after a run concluded
constexpr DWORD kAfterOkWaitMs = 5000;     // for the program to end after its completion screen's OK
constexpr DWORD kEndWaitMs = 30000;        // for the program to end after it was closed
constexpr DWORD kSessionEndWaitMs = 1000;  // for a reboot's messages after the program ended
constexpr DWORD kStopWaitMs = 60000;       // for the progress screens' Stop button

std::wstring wide(const std::string& utf8) {
    std::wstring text(utf8.size(), L'\0');
    text.resize(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(),
                                    static_cast<int>(text.size())));
    return text;
}

std::string utf8(const std::wstring& text) {
    std::string bytes(text.size() * 3, '\0');
    bytes.resize(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                                     static_cast<int>(bytes.size()), nullptr, nullptr));
    return bytes;
}

// One line of the protocol that tools/machine reads, written at once.
void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// The command line of the restart entry, empty when none is registered: the task of
// its name in the machine's task list, else its Run value of the machine, else of
// the user.
std::string restartEntry() {
    for (const simboard::Task& task : simboard::loadTasks(simboard::boardPath()))
        if (_stricmp(task.name.c_str(), kEntryName) == 0) return "\"" + task.program + "\"" + task.arguments;
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        wchar_t value[4096];
        DWORD size = sizeof value;
        if (RegGetValueW(root, kRunKey, wide(kEntryName).c_str(), RRF_RT_REG_SZ, nullptr, value, &size) ==
            ERROR_SUCCESS)
            return utf8(value);
    }
    return "";
}

// The program a command line starts: its first word, quoted or not.
std::string programOf(const std::string& commandLine) {
    if (!commandLine.empty() && commandLine[0] == '"') return commandLine.substr(1, commandLine.find('"', 1) - 1);
    return commandLine.substr(0, commandLine.find(' '));
}

// `path` with its extension replaced by `extension`.
std::string withExtension(const std::string& path, const char* extension) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.find_last_of("\\/");
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return path.substr(0, hasExtension ? dot : path.size()) + extension;
}

bool writtenSince(const std::string& path, const FILETIME& since) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    return GetFileAttributesExW(wide(path).c_str(), GetFileExInfoStandard, &data) &&
           CompareFileTime(&data.ftLastWriteTime, &since) >= 0;
}

// The first window an enumeration visits that `matches`.
struct WindowSearch {
    std::function<bool(HWND)> matches;
    HWND found = nullptr;
};

// A named function: in the 32-bit build a lambda has not the calling convention of
// a window enumeration.
BOOL CALLBACK visitWindow(HWND window, LPARAM data) {
    WindowSearch& s = *reinterpret_cast<WindowSearch*>(data);
    if (!s.matches(window)) return TRUE;
    s.found = window;
    return FALSE;
}

std::string windowText(HWND window) {
    char text[64] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string classOf(HWND window) {
    char name[32] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// The button of the screen of window class `screenClass` (the completion screen's
// OK, the Stop button); null while the screen does not show. It is a visible window
// of the screen (a child, or a popup it owns) with the text "OK", or the movie
// window that draws the program's buttons (their labels are inside the movie).
HWND screenButton(const char* screenClass) {
    const HWND screen = FindWindowA(screenClass, nullptr);
    if (!screen || !IsWindowVisible(screen)) return nullptr;
    WindowSearch search{[screen](HWND w) {
        return GetParent(w) == screen && IsWindowVisible(w) &&
               (lstrcmpiA(windowText(w).c_str(), "OK") == 0 || classOf(w) == kMovieButtonClass);
    }};
    EnumChildWindows(screen, visitWindow, reinterpret_cast<LPARAM>(&search));
    if (!search.found) EnumWindows(visitWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A left click in the middle of `window`, as the mouse would send it.
void click(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    const LPARAM at = MAKELPARAM(client.right / 2, client.bottom / 2);
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(window, WM_LBUTTONUP, 0, at);
}

// How long the user reads the completion screen before pressing OK:
// PELLAM_MACHINE_READ_MS, 0 to 60000 (default 0).
DWORD readingMs() {
    const char* text = std::getenv("PELLAM_MACHINE_READ_MS");
    if (!text) return 0;
    char* end = nullptr;
    const long ms = std::strtol(text, &end, 10);
    return *text && !*end && ms > 0 ? static_cast<DWORD>(std::min(ms, 60000L)) : 0;
}

// Presses OK on the completion screen when it shows within `screenWaitMs`.
bool pressOk(DWORD screenWaitMs) {
    for (DWORD waited = 0;; waited += kPollMs) {
        if (HWND button = screenButton(kCompletionScreenClass)) {
            Sleep(readingMs());
            click(button);
            return true;
        }
        if (waited >= screenWaitMs) return false;
        Sleep(kPollMs);
    }
}

// Asks the control window (which may be hidden) to close; false when there is none.
bool closeControlWindow() {
    HWND control = FindWindowA(kControlWindowClass, nullptr);
    return control && PostMessageA(control, WM_CLOSE, 0, 0);
}

// How the ended program ended: "end CODE" when it noted a normal end, "crash CODE"
// when its exit code is an exception's (hexadecimal), else "killed CODE".
std::string endingOf(HANDLE process, HANDLE normalEnd) {
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    if (WaitForSingleObject(normalEnd, 0) == WAIT_OBJECT_0) return "end " + std::to_string(code);
    if ((code & kErrorSeverity) == kErrorSeverity) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(code));
        return std::string("crash ") + hex;
    }
    return "killed " + std::to_string(code);
}

// Set by the session window when Windows ends the session, as a reboot does.
bool g_sessionEnding = false;

LRESULT CALLBACK sessionProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_QUERYENDSESSION || (message == WM_ENDSESSION && wParam)) g_sessionEnding = true;
    return message == WM_QUERYENDSESSION ? TRUE : DefWindowProcW(window, message, wParam, lParam);
}

// A hidden top-level window, which Windows tells when the session ends.
vcl::unique_hwnd sessionWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = sessionProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"PellamMachineSession";
    RegisterClassW(&wc);
    return vcl::unique_hwnd(
        CreateWindowExW(0, wc.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr, wc.hInstance, nullptr));
}

// Handles this thread's messages for up to `ms`, or until `process` (when given) has
// ended; true when it has.
bool waitHandlingMessages(HANDLE process, DWORD ms) {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        const DWORD waited = GetTickCount() - start;
        const DWORD result =
            MsgWaitForMultipleObjects(process ? 1 : 0, &process, FALSE, waited < ms ? ms - waited : 0, QS_ALLINPUT);
        if (result == WAIT_OBJECT_0 && process) return true;
        if (result == WAIT_TIMEOUT) return false;
    }
}

// Starts `commandLine` and watches the machine until the program ends, the board
// halts (the program is ended at once: a frozen machine writes nothing more), the
// session ends for a reboot, or the run concludes: the restart entry is gone and
// "<program>.sav" was written since the start. The user then closes the program.
int run(const std::string& commandLine) {
    FILETIME started;
    GetSystemTimeAsFileTime(&started);
    const vcl::unique_hwnd session = sessionWindow();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::wstring line = wide(commandLine);
    // Started suspended, so that the event for its note of a normal end exists first.
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &startup,
                        &info))
        throw std::runtime_error("cannot start " + commandLine + " (error " + std::to_string(GetLastError()) + ")");
    vcl::unique_handle process(info.hProcess);
    vcl::unique_handle thread(info.hThread);
    const std::string endName = std::string(simboard::kNormalEndEvent) + "." + std::to_string(info.dwProcessId);
    const vcl::unique_handle normalEnd(CreateEventA(nullptr, TRUE, FALSE, endName.c_str()));
    if (!normalEnd) {
        TerminateProcess(process.get(), 1);
        throw std::runtime_error("cannot make the event " + endName + " (error " + std::to_string(GetLastError()) +
                                 ")");
    }
    ResumeThread(thread.get());
    say("start " + commandLine);

    const std::string snapshot = withExtension(programOf(commandLine), ".sav");
    const std::string board = simboard::boardPath();
    for (;;) {
        if (waitHandlingMessages(process.get(), kPollMs)) {
            // A reboot may end the program before its messages reach this window; a
            // power cut ends it at a firmware write (the board tells).
            waitHandlingMessages(nullptr, kSessionEndWaitMs);
            const simboard::Halt halt = simboard::checkHalt(board);
            say(g_sessionEnding                    ? "result reboot"
                : halt == simboard::Halt::PowerCut ? "result power"
                                                   : "result " + endingOf(process.get(), normalEnd.get()));
            return 0;
        }
        if (g_sessionEnding) {
            say("result reboot");
            return 0;
        }
        const simboard::Halt halt = simboard::checkHalt(board);
        if (halt != simboard::Halt::None) {
            TerminateProcess(process.get(), 1);
            say(std::string("result ") + simboard::haltName(halt));
            return 0;
        }
        if (writtenSince(snapshot, started) && restartEntry().empty()) {
            // The user presses OK, and closes the control window when the program
            // stays open after it (as it does when started to show that window).
            std::string answer = pressOk(kScreenWaitMs) ? "ok" : "";
            if (answer.empty() || !waitHandlingMessages(process.get(), kAfterOkWaitMs))
                answer += std::string(answer.empty() ? "" : "+") + (closeControlWindow() ? "close" : "none");
            const bool ended = waitHandlingMessages(process.get(), kEndWaitMs);
            say("result concluded " + answer + " " + (ended ? endingOf(process.get(), normalEnd.get()) : "running"));
            return 0;
        }
    }
}

int freeze() {
    HWND control = FindWindowA(kControlWindowClass, nullptr);
    if (!control) {
        std::fprintf(stderr, "machinectl: no control window\n");
        return 1;
    }
    const DWORD threadId = GetWindowThreadProcessId(control, nullptr);
    vcl::unique_handle thread(OpenThread(THREAD_SUSPEND_RESUME, FALSE, threadId));
    if (!thread || SuspendThread(thread.get()) == static_cast<DWORD>(-1))
        throw std::runtime_error("cannot suspend thread " + std::to_string(threadId) + " (error " +
                                 std::to_string(GetLastError()) + ")");
    say("froze thread " + std::to_string(threadId));
    return 0;
}

// Presses Stop on the progress screens once it shows within kStopWaitMs.
int pressStop() {
    for (DWORD waited = 0; waited < kStopWaitMs; waited += kPollMs) {
        if (HWND button = screenButton(kStopScreenClass)) {
            click(button);
            say("stopped");
            return 0;
        }
        Sleep(kPollMs);
    }
    return 1;
}

// Presses the control window's button that reads `text`, as a click would.
int press(const std::string& text) {
    // A button with the text whose own style is visible (its parents may be hidden).
    WindowSearch search{[&text](HWND w) {
        return classOf(w) == "TButton" && windowText(w) == text && (GetWindowLongW(w, GWL_STYLE) & WS_VISIBLE);
    }};
    if (HWND control = FindWindowA(kControlWindowClass, nullptr))
        EnumChildWindows(control, visitWindow, reinterpret_cast<LPARAM>(&search));
    if (!search.found) return 1;
    PostMessageA(search.found, BM_CLICK, 0, 0);
    say("pressed " + text);
    return 0;
}

int dispatch(const std::vector<std::string>& args) {
    const std::string command = args.size() > 1 ? args[1] : "";
    if (command == "run" && args.size() == 3) return run(args[2]);
    if (command == "press" && args.size() == 3) return press(args[2]);
    if (args.size() != 2) throw std::invalid_argument(kUsage);
    if (command == "entry") {
        const std::string entry = restartEntry();
        if (entry.empty()) return 1;
        say(entry);
        return 0;
    }
    if (command == "close") {
        const std::string answer = pressOk(0) ? "ok" : closeControlWindow() ? "close" : "none";
        say(answer);
        return answer == "none" ? 1 : 0;
    }
    if (command == "freeze") return freeze();
    if (command == "stop") return pressStop();
    throw std::invalid_argument(kUsage);
}

}  // namespace

// Built with -municode: the arguments arrive in UTF-16, whatever the code page.
int wmain(int argc, wchar_t** argv) {
    try {
        std::vector<std::string> args;
        for (int i = 0; i < argc; ++i) args.push_back(utf8(argv[i]));
        return dispatch(args);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "%s", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "machinectl: %s\n", e.what());
        return 2;
    }
}

/*
 * Carries calls from worker threads to the main thread, where they reach the progress windows or
 * the current run. The TThreadUiSafe operations each pack their arguments into a closure and hand
 * it to run, which passes it through Synchronize. The pointers progressScreens and currentRun are
 * tested inside the closure, so they are read on the main thread when the call is carried out, not
 * when it is made. With its front flag set, run first goes through bringToFront, which tries a
 * gentle foreground change before a forced one.
 */
#include "app/run/UiSafe.h"

#include "app/run/Run.h"
#include "vcl/Forms.h"

#include <cstring>

ProgressScreens* progressScreens = nullptr;
TThreadUiSafe* uiSafe = nullptr;

namespace {

// With no foreground window the class lookup fails and the zeroed buffer matches none of the
// names, so the answer is false.
bool isPresentationWindow(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, 255);
    for (const char* own : {"TfrmGuiBackground", "MyOleControl", "TfrmGuiMaster"})
        if (std::strcmp(name, own) == 0) return true;
    return false;
}

void setForeground(HWND window) {
    const HWND front = GetForegroundWindow();
    const DWORD frontThread = GetWindowThreadProcessId(front, nullptr);
    const DWORD ownThread = GetWindowThreadProcessId(window, nullptr);
    // Windows may refuse a foreground change asked for from the background; sharing an input queue
    // with the foreground thread gets round that. The flag is true only after a successful attach,
    // so the detach below undoes nothing else.
    const bool attach = frontThread != ownThread && AttachThreadInput(ownThread, frontThread, TRUE);
    AllowSetForegroundWindow(ASFW_ANY);
    SetForegroundWindow(window);
    BringWindowToTop(window);
    if (attach) AttachThreadInput(ownThread, frontThread, FALSE);
}

// With the foreground lock time-out at 0 for the call.
void forceForeground(HWND window) {
    DWORD timeout = 0;
    // The time-out is a system-wide setting, so the current value is read before it is set to 0
    // and written back at the end.
    SystemParametersInfoA(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &timeout, 0);
    SystemParametersInfoA(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, nullptr, SPIF_SENDCHANGE);
    BringWindowToTop(window);
    SetForegroundWindow(window);
    // For this action the value itself travels in the pointer argument, not its address, hence the
    // cast.
    SystemParametersInfoA(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(timeout)),
                          SPIF_SENDCHANGE);
}

}  // namespace

void bringToFront(HWND window) {
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    if (isPresentationWindow(GetForegroundWindow())) return;
    setForeground(window);
    // A refused change gives no exception, so the result is read back, and the system-wide setting
    // is touched only when the first attempt failed.
    if (GetForegroundWindow() != window) forceForeground(window);
    ShowWindow(window, IsIconic(window) ? SW_RESTORE : SW_SHOW);
}

void TThreadUiSafe::run(bool front, const std::function<void()>& target) {
    // The call holds its own copies: a cancelled caller may return while it runs.
    TThread::Synchronize(std::function<void()>([front, target] {
        try {
            if (front) bringToFront(Application->Handle());
            target();
        } catch (...) {
            // A progress window that fails to update leaves the caller going on.
        }
    }));
}

namespace {
// The screens' call, when there are screens.
template <class Call>
std::function<void()> onScreens(Call call) {
    return [call] {
        if (progressScreens) call(*progressScreens);
    };
}
}  // namespace

void TThreadUiSafe::showStressTest(int seconds) {
    run(false, onScreens([seconds](ProgressScreens& s) { s.showStressTest(seconds); }));
}

void TThreadUiSafe::playStep(int stage) {
    // Stage and reset share one closure: they take one trip to the main thread, and an exception
    // from playStep also skips the reset.
    run(true, onScreens([stage](ProgressScreens& s) {
            s.playStep(stage);
            if (stage == kEndOfStep) s.resetPercentage();
        }));
}

void TThreadUiSafe::showVoltage(int mode) {
    run(true, onScreens([mode](ProgressScreens& s) { s.showVoltage(mode); }));
}

void TThreadUiSafe::showCpuFrequency() {
    run(true, onScreens([](ProgressScreens& s) { s.showCpuFrequency(); }));
}

void TThreadUiSafe::refreshStatus() {
    run(false, onScreens([](ProgressScreens& s) { s.refreshStatus(); }));
}

void TThreadUiSafe::showCounter(int seconds) {
    run(false, onScreens([seconds](ProgressScreens& s) { s.showCounter(seconds); }));
}

void TThreadUiSafe::closeCounter() {
    run(false, onScreens([](ProgressScreens& s) { s.closeCounter(); }));
}

void TThreadUiSafe::showGui(int mode) {
    run(false, onScreens([mode](ProgressScreens& s) { s.showGui(mode); }));
}

void TThreadUiSafe::showUsage(int memoryPercent, const float* usages, int count) {
    run(true,
        onScreens([memoryPercent, usages, count](ProgressScreens& s) { s.showUsage(memoryPercent, usages, count); }));
}

void TThreadUiSafe::tmReboot() {
    run(false, [] {
        if (currentRun) currentRun->thermalReboot();
    });
}

void TThreadUiSafe::stopFromGui() {
    run(false, [] {
        if (currentRun) currentRun->stopFromGui();
    });
}

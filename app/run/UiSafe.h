// UiSafe.h - the progress screens driven from any thread: every call runs its target
// on the main thread and returns when it has run.
//
//   uiSafe->playStep(0);          // from the tuning step's thread
//   uiSafe->showUsage(42, usages, count);
//
// Each operation passes its arguments with its call, so that calls from several
// threads never see each other's arguments; the calls of one thread take effect in
// their order. A target swallows every exception; four of them (playStep,
// showVoltage, showCpuFrequency, showUsage) first bring the application to the
// foreground. Without progress windows (progressScreens null) the screen targets
// reach nothing; tmReboot and stopFromGui run sequences of the run (Run.h).
#pragma once

#include "vcl/Classes.h"

#include <windows.h>

// The progress windows as the run drives them.
class ProgressScreens {
public:
    virtual ~ProgressScreens() = default;
    virtual void showStressTest(int seconds) = 0;  // dials window
    virtual void playStep(int stage) = 0;          // tuning-stage window
    virtual void resetPercentage() = 0;            // dials window
    virtual void showVoltage(int mode) = 0;        // dials window
    virtual void showCpuFrequency() = 0;           // dials window
    virtual void refreshStatus() = 0;              // status panel
    virtual void showCounter(int seconds) = 0;     // countdown window
    virtual void closeCounter() = 0;               // countdown window
    virtual void showGui(int mode) = 0;            // backdrop; modal while it opens the presentation
    virtual void showUsage(int memoryPercent, const float* usages, int count) = 0;  // dials window
    virtual void closeStop() = 0;                                                   // stop button window
    virtual void showComplete() = 0;                                                // completion screen, modal
};

// Set by the progress windows when they exist; null until then.
extern ProgressScreens* progressScreens;

// A thread object that is never started: its Synchronize carries the calls.
class TThreadUiSafe : public TThread {
public:
    static constexpr int kEndOfStep = 99;  // playStep: end of step (also resets the dials)

    TThreadUiSafe() : TThread(true) {}

    void showStressTest(int seconds);
    void playStep(int stage);    // 0 voltage, 1 CPU, 2 stress test, kEndOfStep
    void showVoltage(int mode);  // 1 in, 2 in-out, 3 out
    void showCpuFrequency();
    void refreshStatus();
    void showCounter(int seconds);
    void closeCounter();
    void showGui(int mode);  // 1 tuning screens, 2 countdown screen
    // REQUIRES: `usages` holds `count` floats until the call returns.
    void showUsage(int memoryPercent, const float* usages, int count);
    void tmReboot();     // the thermal reboot of the run
    void stopFromGui();  // the stop from the progress screens

protected:
    void Execute() override {}

private:
    // Runs `target` on the main thread, swallowing its exceptions; `front` first
    // brings the application's window to the foreground.
    void run(bool front, const std::function<void()>& target);
};

extern TThreadUiSafe* uiSafe;

// Brings `window` to the foreground, unless one of the presentation's windows
// (classes "TfrmGuiBackground", "MyOleControl", "TfrmGuiMaster") is there already;
// a minimised window is restored either way.
void bringToFront(HWND window);

// Run.h - the tuning run apart from the window: the run's start and stop, the tuning
// step and the break, the stress test, the resume decision, the countdown and the
// conclusion, the watchdog thread and the reboots.
//
//   Run run(window, controls);  // the window's creation
//   run.toggleAutoRun(0);       // "AUTO": the run starts ...
//   run.toggleAutoRun(0);       // ... and stops
//
// Every function is for the main thread; the step and the stress start run on
// workers (Worker.h) and come back through workerSynchronize. The window's handlers
// call the function of their intent; the run reaches the window only through
// RunWindow and RunControls.
#pragma once

#include "app/run/RunWindow.h"
#include "app/run/TuningProfile.h"
#include "app/run/TuningRun.h"
#include "app/run/Watchdog.h"
#include "app/run/Worker.h"

#include <memory>

class Run {
public:
    static constexpr uint32_t kSafeBootOff = 255;  // ITEM_SAFEBOOT: no safe-boot clock for the next boot

    Run(RunWindow& window, const RunControls& controls);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // "AUTO" / "Stop" (agingTag 1: an aging run): starts a run, stops it, or cancels
    // a resume countdown.
    void toggleAutoRun(int agingTag);
    // "Aging" / "Stop".
    void toggleAgingRun();
    // "Test" / "Stop": starts a test (one tuning step and its stress test) or stops it.
    void toggleTest();
    // ">>" once the user agreed: a test from the last working clock.
    void startFromLastWorking();
    // "Burn": starts the stress start thread.
    void startStressTest();
    // "UI": the tuning screens, when gui is checked.
    void showProgressScreens();

    // The timers' work.
    void endStressTest();       // tmrStopCalibrate
    void showStressProgress();  // tmrCalitrateProgress
    void breakTick();           // tmrTakeABreak
    void countdownTick();       // tmrStartCountDown
    void countdownEnded();      // tmrStartAuto
    void directStart();         // tmrDirect: a direct start, or the conclusion, which stops the run last
    void heartbeat();           // tmrIAmAlive: the kick budget renewed

    // The window closes: a run is stopped, else its marker goes; the firmware is left
    // without a safe-boot clock for the next boot and with its watchdog stopped.
    void windowClosing();

    // The watchdog thread: created waiting at the first call; on resumes it, off
    // asks it to stop the firmware watchdog and wait.
    void controlWatchdog(bool on);

    // What a start with "contauto" means: conclude (completeReason), restart an aging
    // cycle (returns false: the creation ends, a reboot is under way) or count down
    // to continue the run.
    bool resumeDecision();

    void prepareAuto(bool voltage, int gap, bool disableTm, int agingTag);
    void startTuningStep();
    int savingGap(int f);  // with the window's saving gaps
    // The window's saving gaps and the run's values for storeSafeClock.
    SafeClockSettings safeClockSettings() const;
    // Ends the run: the step (and stress start) threads are stopped first, so no
    // firmware write of theirs happens after this returned.
    void stopNextAuto();
    void setDramFrequency(int option);
    // All tries are used: the memo says so and completeReason becomes 1; the stop
    // also stops the test and the run.
    void announceAllTriesUsed();
    void stopAllTriesUsed();
    // The thermal reboot sequence (uiSafe's tmReboot).
    void thermalReboot();
    // The stop from the progress screens (uiSafe's stopFromGui).
    void stopFromGui();
    // The reboot after a stress program's wrong result in a run: the run stops with
    // its restart entry kept as it is, and the machine reboots.
    void stressErrorReboot();
    // The test failed on a stress program's report (testFailure): logged, and the
    // run reboots (stressErrorReboot) or the manual test stops.
    void stressFailed();

    // The threads of the current step and the last stress start; null before the first.
    HANDLE stepThread() const { return hdTuning_ ? hdTuning_->handle() : nullptr; }
    HANDLE stressStartThread() const { return hdBurn_ ? hdBurn_->handle() : nullptr; }

    // Main thread.
    bool startFromLast = false;
    int lastWorkingFsb = -1;
    bool testing = false;      // a test (one or more tuning steps) is running
    bool guiStarted = false;   // the first tuning step has run
    DWORD testStart = 0;       // ms of the multimedia clock at the stress test's start
    tuningProfile profile;     // read at each run start
    bool lastTmState = false;  // the thermal threshold at the previous check
    bool continuing = false;   // the resume countdown was started
    int shouldSave = 0;        // the ITEM_BCLK option the last step stored for this boot
    AnsiString testFailure;    // why the current test failed (a stress program's report, the thermal trip);
                               // empty while it passes
    DWORD countdownStart = 0;  // ms of the multimedia clock at the countdown's start

private:
    void tuningStepThread();
    void concludeUnrecordedTry();
    void burnThread();
    // Stops the break and ends the step and stress start threads; no firmware write
    // of theirs happens after this returned.
    void endWorkers();
    void agingRestart();
    void startCountdown();
    void thermalWatch();

    RunWindow& window_;
    const RunControls ui_;
    std::unique_ptr<Worker> hdTuning_;  // the current tuning step
    std::unique_ptr<Worker> hdBurn_;    // the last stress start
    std::unique_ptr<WatchdogThread> hdWatchdog_;
};

// The run of the control window while it exists; null before and after.
extern Run* currentRun;

// Replaces the snapshot file "<program>.sav" (SnapshotFile.h).
void writeSavFile();
// The last working clock in the settings file.
void saveLastWorkingFsb(int option);

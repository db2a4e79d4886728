// Unit1.h - TfrmPellamMain, the control window: the run settings, the buttons that
// start and stop a run, the log memo, the memory labels and the per-CPU gauges.
//
// Its creation does the start-up work: firmware lock, item texts and base-clock
// values, the CPU-load and register-access libraries, the settings and the switches.
// It is the application's main form; closing it ends the program.
#pragma once

#include "app/MemoMarshal.h"
#include "app/TuningProfile.h"
#include "app/Watchdog.h"
#include "app/Worker.h"
#include "vcl/CGauges.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <memory>
#include <vector>

class TfrmPellamMain : public TForm {
public:
    static constexpr int kModeRadioTag = 999;          // Tag of the cpu and system radios
    static constexpr uint32_t kSafeBootOff = 255;      // ITEM_SAFEBOOT: no safe-boot clock for the next boot
    static constexpr int kDevAutoCountdownMs = 15000;  // tmrStartAuto with the switch "devauto"

    explicit TfrmPellamMain(TComponent* owner);
    ~TfrmPellamMain() override;

    // Current clock row.
    TEdit* edtFsb;
    TEdit* edtRatio;
    TEdit* edtTotal;
    // Test settings and buttons.
    TEdit* edtStep;
    TUpDown* udStep;
    TEdit* edtTestSec;
    TUpDown* udTestSec;
    TCheckBox* cbTuning;
    TCheckBox* cbWatchdog;
    TCheckBox* cpustress;
    TCheckBox* opengl;
    TCheckBox* memory;
    TButton* Button1;
    TButton* Button2;
    TButton* Button3;
    TProgressBar* ProgressBar1;
    // Usage.
    TGroupBox* GroupBox1;
    TCGauge* CGauge1;
    TCGauge* CGauge2;
    TCGauge* CGauge3;
    TCGauge* CGauge4;
    TCGauge* CGauge5;
    TCGauge* CGauge6;
    TCGauge* CGauge7;
    TCGauge* CGauge8;
    TCGauge* CGauge9;
    TLabel* Label12;
    TLabel* Label13;
    // Run settings.
    TGroupBox* GroupBox2;
    TRadioButton* cpu;
    TRadioButton* system;
    TGroupBox* GroupBox3;
    TRadioButton* dram1333;
    TRadioButton* dram1066;
    TButton* Button4;
    TButton* Button5;
    TEdit* edtSaveback;
    TUpDown* udSaveback;
    TEdit* edtSaveback2;
    TUpDown* udSaveback2;
    TEdit* edtSaveback3;
    TUpDown* udSaveback3;
    TEdit* edSafeboot;
    TUpDown* udSafeboot;
    TEdit* edBreak;
    TUpDown* udBreak;
    TCheckBox* gui;
    TButton* Button6;
    TButton* Button7;
    TCheckBox* voltage;
    TCheckBox* thermal;
    TCheckBox* warmboot;
    // Logs and the countdown bar.
    TMemo* Memo1;
    TMemo* Memo2;
    TProgressBar* ProgressBar2;
    // Timers, all disabled at creation.
    TTimer* tmrStopCalibrate;
    TTimer* tmrCalitrateProgress;
    TTimer* tmrCpuUsage;
    TTimer* tmrCalibrateWatchdog;
    TTimer* tmrStartAuto;
    TTimer* tmrStartCountDown;
    TTimer* tmrDirect;
    TTimer* tmrIAmAlive;
    TTimer* tmrDirectShowCounter;
    TTimer* tmrTakeABreak;

    void FormCreate(TObject* sender);
    void FormShow(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    // Shared change handler of the setting controls: stores the settings.
    void edtTestSecChange(TObject* sender);
    void edtFsbChange(TObject* sender);
    void Button3Click(TObject* sender);
    void tmrDirectShowCounterTimer(TObject* sender);
    void Button6Click(TObject* sender);
    void Button7Click(TObject* sender);

    // The watchdog thread: created waiting at the first call; on resumes it, off
    // asks it to stop the firmware watchdog and wait.
    void controlWatchdog(bool on);
    void tmrIAmAliveTimer(TObject* sender);  // the heartbeat: the kick budget renewed

    // The tuning run (TuningRun.cpp).
    void Button4Click(TObject* sender);  // "AUTO" / "Stop"; sender Button5 for an aging run
    void Button5Click(TObject* sender);  // "Aging" / "Stop"
    void prepareAuto(bool voltage, int gap, bool disableTm, int agingTag);
    void Button2Click(TObject* sender);  // "Test" / "Stop"
    void startTuningStep();
    int savingGap(int f);  // with the gaps of udSaveback, udSaveback2 and udSaveback3
    void tmrTakeABreakTimer(TObject* sender);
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
    // The reboot after a stress program's wrong result in a run: the run stops with
    // its restart entry kept as it is, and the machine reboots.
    void stressErrorReboot();

    // The stress test (StressRun.cpp).
    void Button1Click(TObject* sender);           // "Burn": starts the stress start thread
    void tmrStopCalibrateTimer(TObject* sender);  // end of the stress test
    void tmrCalitrateProgressTimer(TObject* sender);
    void tmrCpuUsageTimer(TObject* sender);
    // The test failed on a stress program's report (testFailure): logged, and the
    // run reboots (stressErrorReboot) or the manual test stops.
    void stressFailed();

    // After a restart (Resume.cpp).
    // What a start with "contauto" means: conclude (completeReason), restart an aging
    // cycle (returns false: the creation ends, a reboot is under way) or count down
    // to continue the run.
    bool resumeDecision();
    void tmrStartCountDownTimer(TObject* sender);
    void tmrStartAutoTimer(TObject* sender);
    void tmrDirectTimer(TObject* sender);  // a direct start, or the conclusion, which stops the run last

    // The threads of the current step and the last stress start; null before the first.
    HANDLE stepThread() const { return hdTuning_ ? hdTuning_->handle() : nullptr; }
    HANDLE stressStartThread() const { return hdBurn_ ? hdBurn_->handle() : nullptr; }

    // Replaces the snapshot file "<program>.sav" (SnapshotFile.h).
    void writeSavFile();

    // The settings file (controls <-> keys).
    void loadSettings();
    void saveSettings();  // nothing while loadingSettings is set
    void loadLastWorkingFsb();
    void saveLastWorkingFsb(int option);

    // The parameters the creation scans for its switches; the program's own by default.
    std::vector<AnsiString> params;

    // Run state of the form.
    bool loadingSettings = false;
    int cpuCount = 0;
    bool startFromLast = false;
    int lastWorkingFsb = -1;
    bool watchdogRefused = false;  // the switch "nowatchdog" was given
    bool testing = false;          // a test (one or more tuning steps) is running
    bool guiStarted = false;       // the first tuning step has run
    DWORD testStart = 0;           // ms of the multimedia clock at the stress test's start
    tuningProfile profile;         // read at each run start
    bool lastTmState = false;      // the thermal threshold at the previous check
    bool continuing = false;       // the resume countdown was started
    int shouldSave = 0;            // the ITEM_BCLK option the last step stored for this boot
    AnsiString testFailure;        // why the current test failed (a stress program's report, the thermal trip);
                                   // empty while it passes; main thread
    DWORD countdownStart = 0;      // ms of the multimedia clock at the countdown's start

private:
    void createControls();
    void setTotal();
    TCGauge* gauge(int number) const;

    void tuningStepThread();
    void concludeUnrecordedTry();
    void burnThread();
    // Stops the break and ends the step and stress start threads; no firmware write
    // of theirs happens after this returned.
    void endWorkers();
    void agingRestart();
    void startCountdown();
    void thermalWatch();

    MemoMarshal memoLog_;
    std::unique_ptr<Worker> hdTuning_;  // the current tuning step
    std::unique_ptr<Worker> hdBurn_;    // the last stress start
    std::unique_ptr<WatchdogThread> hdWatchdog_;
};

extern TfrmPellamMain* frmPellamMain;

// Program-wide values set by the control window's creation.
extern int defaultBclk;                   // default ITEM_BCLK option
extern int startBclk;                     // ITEM_BCLK option at start-up
extern int bclkBase;                      // MHz of ITEM_BCLK option 0
extern AnsiString defaultVoltageText[4];  // default option texts of the four voltage items
extern int agingMode;                     // 1 with the switch "aging"

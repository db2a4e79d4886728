// Unit1.h - TfrmPellamMain, the control window: the run settings, the buttons that
// start and stop a run, the log memo, the memory labels and the per-CPU gauges.
//
// Its creation does the start-up work: firmware lock, item texts and base-clock
// values, the CPU-load and register-access libraries, the settings and the switches.
// It is the application's main form; closing it ends the program. The run (Run.h)
// is its own: the handlers call it, and it reaches the window through RunWindow.
#pragma once

#include "app/MemoMarshal.h"
#include "app/run/Run.h"
#include "app/run/RunWindow.h"
#include "vcl/CGauges.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <memory>
#include <vector>

class TfrmPellamMain : public TForm, public RunWindow {
public:
    static constexpr int kModeRadioTag = 999;          // Tag of the cpu and system radios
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

    void tmrIAmAliveTimer(TObject* sender);  // the heartbeat: the kick budget renewed

    // The run's buttons and timers: each calls the run (Run.h).
    void Button4Click(TObject* sender);  // "AUTO" / "Stop"; sender Button5 for an aging run
    void Button5Click(TObject* sender);  // "Aging" / "Stop"
    void Button2Click(TObject* sender);  // "Test" / "Stop"
    void tmrTakeABreakTimer(TObject* sender);
    void Button1Click(TObject* sender);           // "Burn": starts the stress start thread
    void tmrStopCalibrateTimer(TObject* sender);  // end of the stress test
    void tmrCalitrateProgressTimer(TObject* sender);
    void tmrStartCountDownTimer(TObject* sender);
    void tmrStartAutoTimer(TObject* sender);
    void tmrDirectTimer(TObject* sender);  // a direct start, or the conclusion, which stops the run last

    // The load gauges and memory labels during a stress test (the window's own).
    void tmrCpuUsageTimer(TObject* sender);

    Run& run() { return *run_; }

    // RunWindow.
    RunSettings settings() const override;
    bool guiChecked() const override;
    void setVoltage(bool on) override;
    void setGui(bool on) override;
    void showClock(const AnsiString& mhz) override;
    HWND windowHandle() override;
    void closeWindow() override;

    // The settings file (controls <-> keys).
    void loadSettings();
    void saveSettings();  // nothing while loadingSettings is set
    void loadLastWorkingFsb();

    // The parameters the creation scans for its switches; the program's own by default.
    std::vector<AnsiString> params;

    bool loadingSettings = false;
    int cpuCount = 0;
    bool watchdogRefused = false;  // the switch "nowatchdog" was given

private:
    void createControls();
    void setTotal();
    TCGauge* gauge(int number) const;

    MemoMarshal memoLog_;
    std::unique_ptr<Run> run_;
};

extern TfrmPellamMain* frmPellamMain;

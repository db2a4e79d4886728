// RunWindow.h - the control window as the run sees it: the settings it reads, the
// few things it writes, and the buttons, bars and timers it switches. The window
// implements RunWindow and hands its controls over in RunControls; the run never
// includes the window.
#pragma once

#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

#include <windows.h>

// The setting controls' values, read together on the main thread.
struct RunSettings {
    bool tuning = false;      // cbTuning
    bool watchdog = false;    // cbWatchdog
    bool cpuStress = false;   // cpustress
    bool memoryTest = false;  // memory
    bool voltage = false;     // voltage: tune the voltages
    bool thermal = false;     // thermal: disable the thermal control for the run
    bool warmboot = false;    // warmboot: conclude on dropped settings or the marker
    bool dram1333 = false;    // dram1333
    int step = 0;             // udStep, in options of ITEM_BCLK
    int testSeconds = 0;      // udTestSec
    int saveback[3] = {};     // udSaveback, udSaveback2, udSaveback3
    int safeboot = 0;         // udSafeboot
    int breakSeconds = 0;     // udBreak
};

class RunWindow {
public:
    virtual ~RunWindow() = default;
    virtual RunSettings settings() const = 0;
    // The gui box (the progress screens) alone: read at every tick of a stress test,
    // where reading all the settings would cost the test more than the screens do.
    virtual bool guiChecked() const = 0;
    virtual void setVoltage(bool on) = 0;               // the voltage box, from the tuning profile
    virtual void setGui(bool on) = 0;                   // the gui box, at a direct start
    virtual void showClock(const AnsiString& mhz) = 0;  // the current clock (edtFsb)
    virtual HWND windowHandle() = 0;                    // for the memory test programs
    virtual void closeWindow() = 0;                     // ends the program
};

// The window's controls that the run switches, under the window's names.
struct RunControls {
    TButton* Button1 = nullptr;              // "Burn"
    TButton* Button2 = nullptr;              // "Test" / "Stop"
    TButton* Button3 = nullptr;              // ">>": from the last working clock
    TButton* Button4 = nullptr;              // "AUTO" / "Stop"
    TButton* Button5 = nullptr;              // "Aging" / "Stop"
    TProgressBar* ProgressBar1 = nullptr;    // the stress test's seconds
    TProgressBar* ProgressBar2 = nullptr;    // the break and the countdown
    TTimer* tmrStopCalibrate = nullptr;      // end of the stress test
    TTimer* tmrCalitrateProgress = nullptr;  // the stress test's progress and thermal watch
    TTimer* tmrCpuUsage = nullptr;           // the load gauges
    TTimer* tmrStartAuto = nullptr;          // end of the resume countdown
    TTimer* tmrStartCountDown = nullptr;     // the countdown's seconds
    TTimer* tmrDirect = nullptr;             // a direct start or the conclusion
    TTimer* tmrIAmAlive = nullptr;           // the heartbeat
    TTimer* tmrTakeABreak = nullptr;         // the break between steps
};

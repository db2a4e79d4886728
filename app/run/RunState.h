// RunState.h - program-wide state of a run that several units read.
#pragma once

#include "vcl/System.h"

#include <atomic>

// Why this start concludes a run: 0 none, 1 all tries used, 3 the firmware dropped
// its stored settings, 4 thermal reboot. Set by the resume decision.
extern int completeReason;

// The ITEM_BCLK options of the last three tries, -1 for a free slot; kept on disk
// in the try files (RunStateFiles.h).
extern int tryRecord[3];
// The slot that the next tuning step writes.
extern int currentTry;

// Set by the thermal reboot and by the reboot after a stress program's wrong
// result: the restart entry and the thermal marker stay as they are for the rest
// of the program's life.
extern bool keepAutorun;

// An automatic run is prepared and not stopped: only then does a tuning step
// write try slots and store a safe clock.
extern std::atomic<bool> autoMode;
// Voltage tuning of this run: tuning lists stored and applied with each step.
extern std::atomic<bool> autoVoltage;
// The saving gap: udSaveback when the run starts, then the gap of the last step;
// 0 after a stop.
extern std::atomic<int> currentGap;
// This start continues a run (set by the resume decision): the run start skips
// the fresh-run setup and the control window's close stops the run.
extern bool continueAuto;

// Set by the control window's creation.
extern int defaultBclk;                   // default ITEM_BCLK option
extern int startBclk;                     // ITEM_BCLK option at start-up
extern int bclkBase;                      // MHz of ITEM_BCLK option 0
extern AnsiString defaultVoltageText[4];  // default option texts of the four voltage items
extern int agingMode;                     // 1 with the switch "aging"

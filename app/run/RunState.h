// RunState.h - the program-wide state of a run, in one place. Threads: M the main
// thread, S the tuning step's worker (Worker.h), W the watchdog thread. A step takes
// the rest of what it needs with its settings (StepSettings, SafeClockSettings), read
// on M.
//
// clang-format off
// | variable                  | written by (thread)                 | read by (thread)            | why it is safe                  |
// |---------------------------|-------------------------------------|-----------------------------|---------------------------------|
// | completeReason            | resume decision, all tries used (M) | entry, conclusion (M)       | M only                          |
// | tryRecord, currentTry     | creation, run start, resume (M);    | step (S); resume, aging     | M writes them only while no     |
// |                           | step (S)                            | restart (M)                 | step runs                       |
// | keepAutorun               | thermal, stress-error reboot (M)    | stopNextAuto (M)            | M only                          |
// | autoMode                  | prepareAuto, stopNextAuto (M)       | step (S); test end, stop (M)| atomic; a stop ends the step    |
// |                           |                                     |                             | before it clears it             |
// | autoVoltage               | prepareAuto, stopNextAuto (M)       | step start, test end (M)    | M only; the step carries a copy |
// | currentGap                | prepareAuto, stopNextAuto (M);      | -                           | atomic                          |
// |                           | storeSafeClock (S, M)               |                             |                                 |
// | continueAuto              | resume decision, all tries used (M) | run start, close (M)        | M only                          |
// | defaultBclk, startBclk,   | window creation (M)                 | run, presentation (M)       | written before any worker; the  |
// | bclkBase, defaultVoltageText |                                  |                             | step carries startBclk, bclkBase|
// | agingMode                 | window creation (M)                 | resume, countdown end (M)   | M only                          |
// | directStart, closeByStop, | program entry (M)                   | entry, stop from the        | written before the window       |
// | swDebug (CommandLine.h)   |                                     | screens, conclusion (M)     | exists                          |
// | watchdogCount (Watchdog.h)| heartbeat (M); kicks (W, M)         | kicks (W, M)                | atomic                          |
// | runDelays (RunDelays.h),  | tests, while no run exists          | M, S, W                     | written before any worker       |
// | memoryStatusQuery,        |                                     |                             |                                 |
// | rebootRequest (seams)     |                                     |                             |                                 |
// | currentRun (Run.h),       | window, presentation creation (M)   | M; uiSafe also S            | set before any worker; screen   |
// | frmPellamMain, uiSafe,    |                                     |                             | calls run on M                  |
// | progressScreens (UiSafe.h)|                                     |                             |                                 |
// clang-format on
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

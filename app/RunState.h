// RunState.h - program-wide state of a run that several units read.
#pragma once

// Why this start concludes a run: 0 none, 1 all tries used, 3 the firmware dropped
// its stored settings, 4 thermal reboot. Set by the resume decision.
extern int completeReason;

// The ITEM_BCLK options of the last three tries, -1 for a free slot; kept on disk
// in the try files (RunStateFiles.h).
extern int tryRecord[3];
// The slot that the next tuning step writes.
extern int currentTry;

// Set by the thermal reboot: the restart entry and the thermal marker stay as
// they are for the rest of the program's life.
extern bool keepAutorun;

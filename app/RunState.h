// RunState.h - program-wide state of a run that several units read.
#pragma once

// Why this start concludes a run: 0 none, 1 all tries used, 3 the firmware dropped
// its stored settings, 4 thermal reboot. Set by the resume decision.
extern int completeReason;

// RunDelays.h - the run's fixed waits, in one place so that tests can shorten them.
// The values here are the program's; only tests change runDelays, before a run.
#pragma once

#include <windows.h>

struct RunDelays {
    DWORD watchdogPeriodMs = 4000;  // between the end of one watchdog kick and the next
    DWORD safeBootSettleMs = 500;   // after the run start stores the safe-boot margin
    DWORD screenShortMs = 1000;     // a step's pause for the progress screens
    DWORD screenLongMs = 2000;      // a step's longer pause for the progress screens
    DWORD childrenEndMs = 500;      // for the stress programs to end at the test's end
    DWORD breakDelayMs = 1000;      // between a passed test and its break
    DWORD counterCloseMs = 500;     // the countdown screen at 0 before it closes
};

// Read by the main thread and the run's workers; written only while no run exists.
extern RunDelays runDelays;

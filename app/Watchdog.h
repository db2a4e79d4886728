// Watchdog.h - what the run needs of the firmware watchdog: the kick budget and the
// wait for the next kick through the named event "ORVANE_WATCH_DOG".
#pragma once

#include <atomic>

constexpr int kWatchdogBudget = 5;

// Kicks left before the budget is renewed (any thread).
extern std::atomic<int> watchdogCount;

// The budget back to kWatchdogBudget.
void resetWatchdogCount();

// Blocks until the next kick: resets the event (created auto-reset and signalled
// on first use, or opened when another process made it), then waits for it without
// time-out. On a Worker the stop ends the wait (WorkerStopped).
void waitWatchdog();

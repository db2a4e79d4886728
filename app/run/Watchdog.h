// Watchdog.h - the firmware watchdog (ITEM_WATCHDOG): kicks paid from a budget that
// the main thread's heartbeat renews, the thread that kicks while a test runs, and
// the wait for the next kick through the named event "ORVANE_WATCH_DOG".
//
//   WatchdogThread watchdog(runDelays.watchdogPeriodMs);  // waits, kicking nothing
//   watchdog.resume();        // test start: a kick, then one every period (~4 s)
//   watchdog.suspend();       // test stop: within a period it stops the firmware watchdog
//
// A frozen main thread stops renewing the budget: the thread then sends at most the
// kicks left, and the firmware resets the machine.
#pragma once

#include "app/run/Worker.h"
#include "vcl/Handle.h"

#include <atomic>
#include <cstdint>

constexpr int kWatchdogBudget = 5;
constexpr uint32_t kWatchdogKick = 8000;  // the firmware's time-out of one kick
constexpr uint32_t kWatchdogStop = 0;

// Kicks left before the budget is renewed (any thread); may go below 0.
extern std::atomic<int> watchdogCount;

// The budget back to kWatchdogBudget.
void resetWatchdogCount();

// Applies `value` to ITEM_WATCHDOG, then wakes waitWatchdog. A kick pays one unit
// of the budget and reaches the firmware only while there was budget left; the stop
// value is not paid for, always sent, and logged in the program log. Returns the
// milliseconds the call took.
int setWatchdog(uint32_t value);

// Blocks until the next setWatchdog of this process, or another process's signal of
// the event: resets the event (created auto-reset and signalled on first use, or
// opened when another process made it), then waits for it without time-out. On a
// Worker the stop ends the wait (WorkerStopped).
void waitWatchdog();

// The kick loop. Created waiting; ended by its destructor, which waits for a kick
// in progress. Not copyable.
class WatchdogThread {
public:
    // `periodMs` between the end of one kick and the next (runDelays.watchdogPeriodMs).
    explicit WatchdogThread(DWORD periodMs);

    // A kick, then the thread kicks every period. Memo line "ResumeThread(hdWatchdog)".
    void resume();
    // Asks the thread to stop the firmware watchdog and wait for the next resume.
    // Memo line "SuspendThread(hdWatchdog)".
    void suspend();

    // The thread, for its processor time.
    HANDLE handle() const { return worker_.handle(); }

private:
    void run();

    const DWORD periodMs_;
    // Signalled by each resume (auto-reset): a waiting thread wakes for the resume
    // even when a suspend follows before it ran, so the firmware watchdog that the
    // resume armed is stopped; a stale signal only makes the thread look at the
    // request again.
    vcl::unique_handle running_;
    std::atomic<bool> suspendRequest_{false};
    Worker worker_;  // last: the thread starts once the rest exists
};

// Watchdog.h - the firmware watchdog (ITEM_WATCHDOG): kicks paid from a budget that
// the main thread's heartbeat renews, the thread that kicks while a test runs, and
// the wait for the next kick through the named event "ORVANE_WATCH_DOG".
//
//   WatchdogThread watchdog;  // waits, kicking nothing
//   watchdog.resume();        // test start: a kick, then one every ~4 s
//   watchdog.suspend();       // test stop: within a period it stops the firmware watchdog
//
// A frozen main thread stops renewing the budget: the thread then sends at most the
// kicks left, and the firmware resets the machine.
#pragma once

#include "app/Worker.h"
#include "vcl/Handle.h"

#include <atomic>
#include <cstdint>

constexpr int kWatchdogBudget = 5;
constexpr uint32_t kWatchdogKick = 8000;  // the firmware's time-out of one kick
constexpr uint32_t kWatchdogStop = 0;
constexpr DWORD kWatchdogPeriodMs = 4000;  // between the end of one kick and the next

// Kicks left before the budget is renewed (any thread); may go below 0.
extern std::atomic<int> watchdogCount;

// The budget back to kWatchdogBudget.
void resetWatchdogCount();

// Pays one unit of the budget: while there was budget left, applies `value` to
// ITEM_WATCHDOG (the stop value too); then wakes waitWatchdog. Returns the
// milliseconds the call took. The stop value is logged in the program log.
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
    explicit WatchdogThread(DWORD periodMs = kWatchdogPeriodMs);

    // A kick, then the thread kicks every period. Memo line "ResumeThread(hdWatchdog)".
    void resume();
    // Asks the thread to stop the firmware watchdog and wait for the next resume.
    // Memo line "SuspendThread(hdWatchdog)".
    void suspend();

    // The thread, for its processor time.
    HANDLE handle() const { return worker_.handle(); }

private:
    void run();

    // Set while the thread is to kick; reset before a suspend request is raised,
    // so that a resume between the request's check and the wait is never lost.
    const DWORD periodMs_;
    vcl::unique_handle running_;
    std::atomic<bool> suspendRequest_{false};
    Worker worker_;  // last: the thread starts once the rest exists
};

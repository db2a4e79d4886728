/*
 * Keeps the kick budget and lets a caller sleep until the next kick, through a named event that is
 * set up once, on the first wait.
 */
#include "app/Watchdog.h"

#include "app/Worker.h"
#include "vcl/Handle.h"

#include <windows.h>

#include <mutex>

std::atomic<int> watchdogCount{kWatchdogBudget};

namespace {

constexpr char kWatchdogEventName[] = "ORVANE_WATCH_DOG";
constexpr DWORD kEventAllAccess = 0x1F0003;

std::once_flag eventOnce;
vcl::unique_handle watchdogEvent;

void createEvent() {
    watchdogEvent.reset(CreateEventA(nullptr, FALSE, TRUE, kWatchdogEventName));
    if (GetLastError() == ERROR_ALREADY_EXISTS)
        watchdogEvent.reset(OpenEventA(kEventAllAccess, TRUE, kWatchdogEventName));
    else
        SetEvent(watchdogEvent.get());
}

}  // namespace

void resetWatchdogCount() {
    watchdogCount = kWatchdogBudget;
}

void waitWatchdog() {
    std::call_once(eventOnce, createEvent);
    // Drops a signal left from earlier, such as the event's initial one, which would end the wait
    // at once.
    ResetEvent(watchdogEvent.get());
    workerWait(watchdogEvent.get());
}

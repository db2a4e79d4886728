/*
 * Keeps the firmware watchdog fed from a worker thread and lets another thread wait for the next
 * feed. Kicks and stops go through setWatchdog, which draws on an atomic budget and signals a
 * named event. The worker loop and its controllers share one request flag and one resume event:
 * suspend only sets the flag, and the loop acts on it after its next kick.
 */
#include "app/run/Watchdog.h"

#include "base/AgingLog.h"
#include "base/MemoLog.h"
#include "base/Win32Check.h"
#include "firmware/AcpiDriver.h"
#include "firmware/AcpiInterface.h"
#include "firmware/ItemCatalog.h"

#include <windows.h>

#include <mmsystem.h>

#include <mutex>
#include <stdexcept>

std::atomic<int> watchdogCount{kWatchdogBudget};

namespace {

constexpr char kWatchdogEventName[] = "ORVANE_WATCH_DOG";

std::once_flag eventOnce;
vcl::unique_handle watchdogEvent;
std::atomic<HANDLE> watchdogEventHandle{nullptr};  // set once the event exists

void createEvent() {
    watchdogEvent = createOrOpenEvent(kWatchdogEventName);
    watchdogEventHandle = watchdogEvent.get();
}

// The thread's resume event; the thread cannot start without it.
HANDLE checkedEvent() {
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!win32Check(event != nullptr, "CreateEventA (watchdog resume)"))
        throw std::runtime_error("WatchdogThread: no resume event");
    return event;
}

// `ms` from now, measured on the multimedia clock.
void waitPeriod(DWORD ms) {
    const DWORD start = timeGetTime();
    // Unsigned subtraction survives the wrap of the clock: from 0xFFFFFFF0 to 0x10 gives 32 ms.
    // The loop sleeps again for the remainder if a sleep ends early.
    for (DWORD elapsed; (elapsed = timeGetTime() - start) < ms;) workerSleep(ms - elapsed);
}

}  // namespace

void resetWatchdogCount() {
    watchdogCount = kWatchdogBudget;
}

// fetch_sub yields the count before the subtraction: from a budget of 5, five kicks see 5 down to
// 1 and pass, the sixth sees 0 and is dropped.
int setWatchdog(uint32_t value) {
    const DWORD start = timeGetTime();
    if (value == kWatchdogStop) agingLog("!!!!! setWatchdog - stop watchdog................");
    // The budget limits kicks; a stop always reaches the firmware.
    if (value == kWatchdogStop || watchdogCount.fetch_sub(1) > 0) setItem(ITEM_WATCHDOG, value, SET_ITEM_APPLY);
    if (HANDLE event = watchdogEventHandle.load()) SetEvent(event);
    return static_cast<int>(timeGetTime() - start);
}

void waitWatchdog() {
    std::call_once(eventOnce, createEvent);
    // Clears a signal left by an earlier kick, which would otherwise end the wait at once.
    ResetEvent(watchdogEvent.get());
    workerWait(watchdogEvent.get());
}

WatchdogThread::WatchdogThread(DWORD periodMs)
    : periodMs_(periodMs), running_(checkedEvent()), worker_([this] { run(); }) {}

void WatchdogThread::resume() {
    setWatchdog(kWatchdogKick);
    // The flag is cleared before the signal; a thread woken first could still see the request and
    // go back to waiting.
    suspendRequest_ = false;
    SetEvent(running_.get());
    addLog("ResumeThread(hdWatchdog)");
}

void WatchdogThread::suspend() {
    suspendRequest_ = true;
    addLog("SuspendThread(hdWatchdog)");
}

void WatchdogThread::run() {
    workerWait(running_.get());
    for (;;) {
        setWatchdog(kWatchdogKick);
        if (suspendRequest_) {
            setWatchdog(kWatchdogStop);
            addLog("### watchdog thread will be suspended..............");
            // Looked at again because a resume may have come while the stop was being sent; the
            // loop then goes on without waiting.
            if (suspendRequest_) {
                do workerWait(running_.get());
                while (suspendRequest_);
                addLog("### this line will show ............");
            }
        }
        waitPeriod(periodMs_);
    }
}

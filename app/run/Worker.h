// Worker.h - the run's worker threads (the tuning step, the stress start), which a
// stop ends at any of their waits without ending the thread from outside.
//
//   Worker step([this] { tuningStepThread(); });  // runs at once
//   ...
//   step.stop();  // main thread: the body's writes are over, the thread has ended
//
// Every wait of the body (workerSleep, workerWait, workerSynchronize and the class
// library's Synchronize) also waits on the worker's cancel event. A stop sets the
// event, closes the body's firmware write gate (SaveApply.h) and waits for the
// thread; a wait that the stop ends raises WorkerStopped, which ends the body. Any
// other exception ends the body with the memo line "***** " + its text.
#pragma once

#include "firmware/SaveApply.h"
#include "vcl/Handle.h"

#include <windows.h>

#include <functional>
#include <memory>

struct WorkerStopped {};

class Worker {
public:
    explicit Worker(std::function<void()> body);
    // Stops the thread unless it has finished.
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // No firmware write of the body happens after this returned. Not from the body.
    void stop();
    HANDLE handle() const { return thread_.get(); }

private:
    static DWORD WINAPI threadProc(void* self);

    std::function<void()> body_;
    vcl::unique_handle cancel_;
    std::shared_ptr<WriteGate> gate_;
    vcl::unique_handle thread_;
};

// On a worker: wait `ms`; raises WorkerStopped when the worker is stopped first.
// Elsewhere a plain sleep.
void workerSleep(DWORD ms);
// Waits for `event` like workerSleep.
void workerWait(HANDLE event);
// TThread::Synchronize, raising WorkerStopped when the worker was stopped.
void workerSynchronize(const std::function<void()>& call);

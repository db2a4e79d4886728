#include "app/run/Worker.h"

#include "base/MemoLog.h"
#include "base/Win32Check.h"
#include "vcl/Classes.h"

#include <stdexcept>

namespace {

thread_local HANDLE currentCancel = nullptr;  // the calling worker's cancel event

bool stopped() {
    return currentCancel && WaitForSingleObject(currentCancel, 0) == WAIT_OBJECT_0;
}

// Waits for `event` (null: only the time-out) or the worker's cancel event.
void waitOrStop(HANDLE event, DWORD ms) {
    HANDLE handles[2];
    DWORD count = 0;
    if (event) handles[count++] = event;
    if (currentCancel) handles[count++] = currentCancel;
    if (count == 0) {
        Sleep(ms);
        return;
    }
    const DWORD result = WaitForMultipleObjects(count, handles, FALSE, ms);
    if (currentCancel && result == WAIT_OBJECT_0 + count - 1) throw WorkerStopped();
}

}  // namespace

Worker::Worker(std::function<void()> body)
    : body_(std::move(body)),
      cancel_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      gate_(std::make_shared<WriteGate>()) {
    // The thread only once its cancel event exists: a stop must be able to end it.
    if (!win32Check(static_cast<bool>(cancel_), "CreateEventA (worker cancel)"))
        throw std::runtime_error("Worker: no cancel event");
    thread_.reset(CreateThread(nullptr, 0, threadProc, this, 0, nullptr));
    if (!win32Check(static_cast<bool>(thread_), "CreateThread")) throw std::runtime_error("Worker: no thread");
}

Worker::~Worker() {
    stop();
}

void Worker::stop() {
    SetEvent(cancel_.get());
    closeWriteGate(*gate_);
    WaitForSingleObject(thread_.get(), INFINITE);
}

DWORD WINAPI Worker::threadProc(void* param) {
    auto* self = static_cast<Worker*>(param);
    currentCancel = self->cancel_.get();
    bindWriteGate(self->gate_);
    TSynchronizeCancelScope cancel(self->cancel_.get());
    try {
        self->body_();
    } catch (const WorkerStopped&) {
    } catch (const std::exception& e) {
        addLog(AnsiString("***** ") + e.what());  // the step ends; the memo says why
    }
    bindWriteGate(nullptr);
    return 0;
}

void workerSleep(DWORD ms) {
    waitOrStop(nullptr, ms);
}

void workerWait(HANDLE event) {
    waitOrStop(event, INFINITE);
}

void workerSynchronize(const std::function<void()>& call) {
    TThread::Synchronize(call);
    if (stopped()) throw WorkerStopped();
}

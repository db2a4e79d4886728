/*
 * Forwards lines and clears to one replaceable sink while holding a lock, so a sink must not call
 * back in here.
 */
#include "base/MemoLog.h"

#include <mutex>

namespace {
std::mutex sinkLock;
MemoSink currentSink;
}  // namespace

void addLog(const AnsiString& text) {
    std::lock_guard<std::mutex> lock(sinkLock);
    if (currentSink.addLine) currentSink.addLine(text);
}

void clearLog() {
    std::lock_guard<std::mutex> lock(sinkLock);
    if (currentSink.clear) currentSink.clear();
}

MemoSink setMemoSink(MemoSink sink) {
    std::lock_guard<std::mutex> lock(sinkLock);
    // Calls run under this lock, so no thread is still inside the old sink.
    std::swap(sink, currentSink);
    return sink;
}

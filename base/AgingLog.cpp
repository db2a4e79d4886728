#include "base/AgingLog.h"

#include "base/ProgramFiles.h"

#include <cstdio>
#include <memory>
#include <mutex>

namespace {
struct FileCloser {
    void operator()(FILE* f) const noexcept { std::fclose(f); }
};
using unique_file = std::unique_ptr<FILE, FileCloser>;

std::mutex& logLock() {
    static std::mutex lock;
    return lock;
}
}  // namespace

bool appendLogLine(const AnsiString& path, const SYSTEMTIME& time, const AnsiString& text) {
    // Text mode: "\n" reaches the disk as CR LF. "N": a child process started
    // meanwhile does not inherit the file.
    unique_file file(std::fopen(path.c_str(), "aN"));
    if (!file) return false;
    std::fprintf(file.get(), "%02u-%02u %02u:%02u:%02u - %s\n", time.wMonth, time.wDay, time.wHour, time.wMinute,
                 time.wSecond, text.c_str());
    std::fflush(file.get());
    return true;
}

void agingLog(const AnsiString& text) {
    AnsiString path = programFileName(".aging.log");
    std::lock_guard<std::mutex> lock(logLock());
    SYSTEMTIME now;
    GetLocalTime(&now);
    appendLogLine(path, now, text);
}

void traceLog(const AnsiString&) {}

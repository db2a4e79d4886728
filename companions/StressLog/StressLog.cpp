// StressLog.cpp - the stress programs' log lines and their report to the program.
#include "companions/StressLog/StressLog.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace stresslog {
namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using unique_file = std::unique_ptr<void, HandleCloser>;

}  // namespace

void record(const std::wstring& log, const char* text) noexcept {
    SYSTEMTIME t;
    GetLocalTime(&t);
    char line[256];
    const int length = std::snprintf(line, sizeof line, "%04u-%02u-%02u %02u:%02u:%02u %s\r\n", t.wYear, t.wMonth,
                                     t.wDay, t.wHour, t.wMinute, t.wSecond, text);
    // Opened for appending only, so each write lands at the current end of the file, even while
    // another instance that shares the log has made it longer.
    HANDLE opened = CreateFileW(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return;
    unique_file file(opened);
    DWORD written = 0;
    // snprintf returns the length the whole line would have had, so it is capped at what the
    // buffer holds: a line of 300 characters writes 255 bytes.
    WriteFile(file.get(), line, static_cast<DWORD>(std::min(length, static_cast<int>(sizeof line) - 1)), &written,
              nullptr);
}

void report(const char* text) noexcept {
    char slot[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA("PELLAM_STRESS_REPORT", slot, sizeof slot);
    // Zero means unset or empty. A value too long for the buffer returns the size it needs, and
    // the buffer then holds no usable name.
    if (length == 0 || length >= sizeof slot) return;
    HANDLE opened =
        CreateFileA(slot, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return;
    unique_file file(opened);
    DWORD written = 0;
    // The length leaves out the terminating zero.
    WriteFile(file.get(), text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
}

}  // namespace stresslog

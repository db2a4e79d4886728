// StressLog.h - how the stress programs tell of a wrong result: a line in their log
// file, and the first one also to the program that started them.
#pragma once

#include <string>

namespace stresslog {

// Appends "<local time> <text>" to the log, in one write so that the lines of
// several threads and instances do not mix. A log that cannot be opened is skipped.
void record(const std::wstring& log, const char* text) noexcept;

// Sends `text` as one message to the mailslot named by PELLAM_STRESS_REPORT, when
// that is set and the slot exists.
void report(const char* text) noexcept;

}  // namespace stresslog

// AgingLog.h - the program log: an append-only text file beside the executable
// (<program>.aging.log) that keeps every line written before a hang or reset.
//
// Any thread may call agingLog; lines are appended whole, in call order.
#pragma once

#include "vcl/System.h"

#include <windows.h>

// Appends "MM-DD HH:NN:SS - text" and a line end to the program log. A log that
// cannot be opened drops the line silently.
void agingLog(const AnsiString& text);

// Accepts a trace text and records nothing.
void traceLog(const AnsiString& text);

// Appends the line for `text` at local time `time` to the file `path`, opened and
// closed for this line. False when the file cannot be opened.
bool appendLogLine(const AnsiString& path, const SYSTEMTIME& time, const AnsiString& text);

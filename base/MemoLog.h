// MemoLog.h - the program's memo log lines (the control window's log memo).
//
// Any thread may call addLog and clearLog. The lines go to the sink that the
// control window installs when it is created; before that, and after it is gone,
// they are dropped. Tests install a sink of their own to read what arrived.
#pragma once

#include "vcl/System.h"

#include <functional>

void addLog(const AnsiString& text);
void clearLog();

struct MemoSink {
    std::function<void(const AnsiString& line)> addLine;
    std::function<void()> clear;
};

// Installs `sink` (an empty one removes it) and returns the one it replaces.
MemoSink setMemoSink(MemoSink sink);

// MemoMarshal.h - carries the memo log lines of every thread to the main thread.
//
//   MemoMarshal marshal([&](const AnsiString& l) { Memo1->Lines()->Add(l); },
//                       [&] { Memo1->Lines()->Clear(); });
//   marshal.install();  // addLog and clearLog now reach the memo
//
// Lines and clears are queued in call order. A call on the main thread first
// carries out what is queued, then its own; a call on another thread posts the
// queue to the main thread and returns without waiting, so a worker never
// blocks on a main thread that waits for it.
// REQUIRES: created on the main thread.
#pragma once

#include "base/MemoLog.h"
#include "vcl/Classes.h"

#include <deque>
#include <functional>
#include <mutex>
#include <optional>

class MemoMarshal {
public:
    MemoMarshal(std::function<void(const AnsiString&)> addLine, std::function<void()> clear);
    // Removes the sink when it is installed; queued lines are dropped.
    ~MemoMarshal();
    MemoMarshal(const MemoMarshal&) = delete;
    MemoMarshal& operator=(const MemoMarshal&) = delete;

    // Makes this the sink of addLog and clearLog.
    void install();
    // Carries out every queued entry now (main thread only).
    void flush();

private:
    void enqueue(std::optional<AnsiString> entry);  // nullopt: clear
    void handleMessage(TMessage& message);

    std::function<void(const AnsiString&)> addLine_;
    std::function<void()> clear_;
    std::mutex lock_;
    std::deque<std::optional<AnsiString>> queue_;
    bool posted_ = false;
    bool installed_ = false;
    DWORD mainThread_;
    TUtilWindow window_;
};

/*
 * Collects log lines and clears in one locked queue and replays them on the main thread. A
 * worker's entry wakes the main thread through a message to a hidden window, while the main thread
 * flushes directly.
 */
#include "app/MemoMarshal.h"

namespace {
constexpr UINT WM_FLUSH_MEMO = WM_APP + 1;
}

MemoMarshal::MemoMarshal(std::function<void(const AnsiString&)> addLine, std::function<void()> clear)
    : addLine_(std::move(addLine)),
      clear_(std::move(clear)),
      mainThread_(GetCurrentThreadId()),
      window_(Bind(this, &MemoMarshal::handleMessage)) {}

MemoMarshal::~MemoMarshal() {
    // The sink's functions capture this object, so they must not outlive it.
    if (installed_) setMemoSink({});
}

void MemoMarshal::install() {
    setMemoSink({[this](const AnsiString& line) { enqueue(line); }, [this] { enqueue(std::nullopt); }});
    installed_ = true;
}

void MemoMarshal::enqueue(std::optional<AnsiString> entry) {
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(lock_);
        queue_.push_back(std::move(entry));
        // One pending message is enough for many worker entries, because flush takes the whole
        // queue.
        if (GetCurrentThreadId() != mainThread_ && !posted_) post = posted_ = true;
    }
    if (post)
        PostMessageA(window_.Handle(), WM_FLUSH_MEMO, 0, 0);
    else if (GetCurrentThreadId() == mainThread_)
        flush();
}

void MemoMarshal::flush() {
    std::deque<std::optional<AnsiString>> entries;
    {
        std::lock_guard<std::mutex> lock(lock_);
        // Taking the queue out lets the callbacks run without the lock; a callback that logs would
        // otherwise lock the same mutex twice.
        entries.swap(queue_);
        // Reset under the same lock as the swap, so an entry queued later posts a new message.
        posted_ = false;
    }
    for (const auto& entry : entries) {
        if (entry)
            addLine_(*entry);
        else
            clear_();
    }
}

void MemoMarshal::handleMessage(TMessage& message) {
    if (message.Msg != WM_FLUSH_MEMO) return window_.Default(message);
    try {
        flush();
    } catch (...) {
        HandleException(nullptr);
    }
}

/*
 * Answers the message boxes of a program or of the test itself from a thread of its own, so that
 * code blocked in a box can go on. About every 50 ms it looks through the top-level windows for
 * visible dialogs with the given caption, records their text and posts a click on the chosen
 * button. The texts are shared with the test's thread under a lock, and the destructor ends the
 * thread.
 */
#include "DialogWatcher.h"

#include <algorithm>

// The thread starts inside the initializer list, so the members that run() uses must be declared
// before thread_.
DialogWatcher::DialogWatcher(std::string caption, int button)
    : caption_(std::move(caption)), button_(button), thread_([this] { run(); }) {}

DialogWatcher::~DialogWatcher() {
    stop_ = true;
    thread_.join();
}

std::vector<std::string> DialogWatcher::texts() const {
    std::lock_guard<std::mutex> lock(lock_);
    return texts_;
}

bool DialogWatcher::waitFor(size_t count, DWORD timeoutMs) const {
    DWORD start = GetTickCount();
    while (texts().size() < count) {
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(20);
    }
    return true;
}

void DialogWatcher::run() {
    while (!stop_) {
        EnumWindows(visit, reinterpret_cast<LPARAM>(this));
        Sleep(50);
    }
}

namespace {
// The text the system keeps for a window, read without sending it a message: a
// window of this process may belong to a thread that is waiting for this one.
std::string windowText(HWND window) {
    wchar_t text[2048] = {};
    int n = InternalGetWindowText(window, text, 2048);
    char narrow[4096] = {};
    WideCharToMultiByte(CP_ACP, 0, text, n, narrow, sizeof narrow - 1, nullptr, nullptr);
    return narrow;
}

BOOL CALLBACK collectStatic(HWND child, LPARAM out) {
    char cls[16] = {};
    GetClassNameA(child, cls, sizeof cls);
    if (lstrcmpiA(cls, "Static") != 0) return TRUE;
    auto* s = reinterpret_cast<std::string*>(out);
    *s += windowText(child);
    return TRUE;
}
}  // namespace

BOOL CALLBACK DialogWatcher::visit(HWND window, LPARAM param) {
    auto* self = reinterpret_cast<DialogWatcher*>(param);
    char cls[16] = {};
    GetClassNameA(window, cls, sizeof cls);
    if (std::string(cls) != "#32770" || self->caption_ != windowText(window) || !IsWindowVisible(window)) return TRUE;
    {
        std::lock_guard<std::mutex> lock(self->lock_);
        // The click is only posted, so a box may still be open at the next round. Remembering its
        // handle keeps it from being recorded and clicked twice.
        if (std::find(self->answered_.begin(), self->answered_.end(), window) != self->answered_.end()) return TRUE;
        std::string text;
        EnumChildWindows(window, collectStatic, reinterpret_cast<LPARAM>(&text));
        self->texts_.push_back(text);
        self->answered_.push_back(window);
    }
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(self->button_, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, self->button_)));
    return TRUE;
}

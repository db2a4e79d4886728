/*
 * A background thread finds message boxes by caption, notes each box's text and posts a button
 * click, while the test's thread reads the texts; one mutex guards the list they share.
 */
#include "support/DialogWatcher.h"

#include "support/GuiTest.h"

#include <algorithm>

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
        // Unsigned subtraction stays right when the tick count wraps to zero.
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(20);
    }
    return true;
}

void DialogWatcher::run() {
    while (!stop_) {
        for (HWND box : guitest::findDialogs(caption_)) answer(box);
        Sleep(50);
    }
}

void DialogWatcher::answer(HWND box) {
    {
        std::lock_guard<std::mutex> lock(lock_);
        // A box stays visible until its thread handles the click, so later rounds may find it
        // again.
        if (std::find(answered_.begin(), answered_.end(), box) != answered_.end()) return;
        texts_.push_back(guitest::dialogText(box));
        answered_.push_back(box);
    }
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(button_, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, button_)));
}

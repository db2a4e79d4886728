/*
 * Runs the message loop for tests and searches the top-level windows for message boxes. The
 * enumeration callbacks get their result object through the LPARAM; findDialogs and dialogText
 * keep it on their stack until the enumeration returns. waitForDialog repeats findDialogs without
 * handling messages, so the box must come from another thread or process.
 */
#include "support/GuiTest.h"

namespace guitest {

bool pumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    // One message at a time: windows that repaint on every timer tick (the movies)
    // would keep a loop that empties the queue from ever returning.
    while (!done()) {
        if (GetTickCount64() >= end) return false;
        MSG msg;
        // The message is only looked at here; HandleMessage takes it off the queue.
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
            Application->HandleMessage();
        else
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

std::string windowClassName(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

namespace {

// The text the system keeps for a window, read without sending it a message.
std::string windowText(HWND window) {
    wchar_t text[2048] = {};
    const int n = InternalGetWindowText(window, text, 2048);
    char narrow[4096] = {};
    // At most 2047 characters arrive, or 4094 bytes in a double-byte code page, which fits; the
    // last byte stays zero as terminator.
    WideCharToMultiByte(CP_ACP, 0, text, n, narrow, sizeof narrow - 1, nullptr, nullptr);
    return narrow;
}

struct DialogSearch {
    const std::string& caption;
    std::vector<HWND> found;
};

BOOL CALLBACK addDialog(HWND window, LPARAM search) {
    auto* s = reinterpret_cast<DialogSearch*>(search);
    if (windowClassName(window) == "#32770" && IsWindowVisible(window) && windowText(window) == s->caption)
        s->found.push_back(window);
    // TRUE keeps the enumeration going, so further matches are collected too.
    return TRUE;
}

BOOL CALLBACK addStaticText(HWND child, LPARAM text) {
    if (lstrcmpiA(windowClassName(child).c_str(), "Static") == 0)
        *reinterpret_cast<std::string*>(text) += windowText(child);
    return TRUE;
}

}  // namespace

std::vector<HWND> findDialogs(const std::string& caption) {
    DialogSearch search{caption, {}};
    EnumWindows(addDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND waitForDialog(const std::string& caption, DWORD timeoutMs) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    for (;;) {
        const std::vector<HWND> boxes = findDialogs(caption);
        if (!boxes.empty()) return boxes.front();
        // Checked after the search, so a time-out of 0 still looks once.
        if (GetTickCount64() >= end) return nullptr;
        Sleep(20);
    }
}

std::string dialogText(HWND box) {
    std::string text;
    EnumChildWindows(box, addStaticText, reinterpret_cast<LPARAM>(&text));
    return text;
}

}  // namespace guitest

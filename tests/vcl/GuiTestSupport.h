// Helpers of the tests that create windows.
#pragma once

#include <vcl/Forms.h>

#include <functional>
#include <string>

namespace guitest {

// Handles the thread's messages until `done` holds or `timeoutMs` have passed;
// returns whether `done` held.
inline bool pumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    while (!done()) {
        if (GetTickCount64() >= end) return false;
        Application->ProcessMessages();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

inline std::string windowClassName(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// Collects what Application->HandleException reports, instead of a message box.
struct ExceptionCatcher : TObject {
    ExceptionCatcher() { Application->OnException = Bind(this, &ExceptionCatcher::Caught); }
    ~ExceptionCatcher() override { Application->OnException = TExceptionEvent(); }
    void Caught(TObject*, Exception& e) { messages.push_back(e.Message().str()); }
    std::vector<std::string> messages;
};

}  // namespace guitest

// Helpers of the tests that create windows: running the thread's messages until a
// condition holds, finding the message boxes a test makes appear, and catching what
// the application's exception display reports.
//
//   HWND box = guitest::waitForDialog("Pellam");   // null when none came in time
//   ASSERT_NE(box, nullptr) << "no message box";
//   EXPECT_EQ(guitest::dialogText(box), "Done.");
#pragma once

#include <vcl/Forms.h>

#include <functional>
#include <string>
#include <vector>

namespace guitest {

// Handles the thread's messages until `done` holds or `timeoutMs` have passed;
// returns whether `done` held.
bool pumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000);

std::string windowClassName(HWND window);

// The visible message boxes (dialog windows of class "#32770", of any process) with
// this caption. They are found and read without sending them a message, as a box may
// belong to a thread that is waiting for the caller.
std::vector<HWND> findDialogs(const std::string& caption);
// The first of them, waited for up to `timeoutMs`; null when none came.
HWND waitForDialog(const std::string& caption, DWORD timeoutMs = 5000);
// A box's message: the texts of its static controls, joined.
std::string dialogText(HWND box);

// Collects what Application->HandleException reports, instead of a message box.
struct ExceptionCatcher : TObject {
    ExceptionCatcher() { Application->OnException = Bind(this, &ExceptionCatcher::Caught); }
    ~ExceptionCatcher() override { Application->OnException = TExceptionEvent(); }
    void Caught(TObject*, Exception& e) { messages.push_back(e.Message().str()); }
    std::vector<std::string> messages;
};

}  // namespace guitest

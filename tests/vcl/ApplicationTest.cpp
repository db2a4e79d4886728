// The application: its message loop (run in a probe program, one loop per process)
// and its exception display.
#include "support/GuiTest.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

TEST(Application, RunEndsWhenTheMainFormCloses) {
    struct Case {
        const char* mode;
        const char* output;
    };
    const Case cases[] = {
        {"close", "create, reference set: yes\nmain form: first\nshow\nclose\nrun returned, terminated: yes\n"},
        // Terminate during creation: the loop ends as it starts; the main form stays hidden.
        {"hidden", "create, reference set: yes\nmain form: first\nrun returned, terminated: yes\n"},
        // Terminate inside a modal loop ends that loop with mrCancel, then Run.
        {"modal", "create, reference set: yes\nmain form: first\nshow\nmodal 2\nrun returned, terminated: yes\n"},
    };
    for (const Case& c : cases) {
        auto result = testsupport::runProcess(testsupport::binDir() + "vcl_application_probe.exe " + c.mode, 30000);
        EXPECT_FALSE(result.timedOut) << c.mode;
        std::string output = result.output;
        output.erase(std::remove(output.begin(), output.end(), '\r'), output.end());
        EXPECT_EQ(output, c.output) << c.mode;
    }
}

// Answers the first message box of that caption with OK; returns its text.
std::string answerBox(const char* caption) {
    HWND box = guitest::waitForDialog(caption);
    if (!box) return "(no box)";
    std::string text = guitest::dialogText(box);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    return text;
}

TEST(Application, HandleExceptionShowsTheMessageEndingWithAPeriod) {
    Application->SetTitle("Exception display");
    for (const auto& [message, shown] :
         {std::pair<const char*, const char*>{"Load failed", "Load failed."}, {"Done.", "Done."}, {"Stop!", "Stop!"}}) {
        std::string seen;
        std::thread watcher([&] { seen = answerBox("Exception display"); });
        try {
            throw Exception(message);
        } catch (...) {
            Application->HandleException(nullptr);
        }
        watcher.join();
        EXPECT_EQ(seen, shown);
    }
}

TEST(Application, OnExceptionReceivesLibraryAndStandardExceptions) {
    guitest::ExceptionCatcher catcher;
    try {
        throw EConvertError("bad number");
    } catch (...) {
        Application->HandleException(nullptr);
    }
    try {
        throw std::runtime_error("standard");
    } catch (...) {
        Application->HandleException(nullptr);
    }
    Application->HandleException(nullptr);  // outside a catch block: nothing
    EXPECT_EQ(catcher.messages, (std::vector<std::string>{"bad number", "standard"}));
}

}  // namespace

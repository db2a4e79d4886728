#include "base/MemoLog.h"
#include "base/ProgramFiles.h"
#include "base/Win32Check.h"
#include "support/TestSupport.h"
#include "vcl/SysUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Win32Check : public testing::Test {
protected:
    void SetUp() override {
        DeleteFileA(programFileName(".aging.log").c_str());
        previous_ = setMemoSink({[this](const AnsiString& l) { memo.push_back(l.str()); }, {}});
    }
    void TearDown() override {
        setMemoSink(previous_);
        DeleteFileA(programFileName(".aging.log").c_str());
    }
    static std::string log() { return testsupport::readFile(programFileName(".aging.log").str()); }

    std::vector<std::string> memo;

private:
    MemoSink previous_;
};

// A failure is one line with the call, the system's text and the error, in the memo
// and the program log; the last error stays for the caller. A success logs nothing.
TEST_F(Win32Check, FailureIsLoggedWithItsErrorAndSuccessIsSilent) {
    EXPECT_TRUE(win32Check(true, "SetEvent"));
    EXPECT_TRUE(memo.empty());
    EXPECT_EQ(log(), "");

    const HANDLE none = OpenEventA(EVENT_ALL_ACCESS, FALSE, "PELLAM_TEST_NO_SUCH_EVENT");
    ASSERT_EQ(none, nullptr);
    const DWORD error = GetLastError();
    EXPECT_FALSE(win32Check(false, "OpenEventA PELLAM_TEST_NO_SUCH_EVENT"));
    EXPECT_EQ(GetLastError(), error);
    const std::string line = "***** OpenEventA PELLAM_TEST_NO_SUCH_EVENT failed: " + SysErrorMessage(error).str() +
                             " (" + std::to_string(error) + ")";
    EXPECT_EQ(memo, std::vector<std::string>({line}));
    const std::string text = log();
    ASSERT_GE(text.size(), 17u);
    EXPECT_EQ(text.substr(17), line + "\r\n");
}

// The first call makes the event signalled and auto-reset; a second one reaches the
// same event.
TEST_F(Win32Check, NamedEventIsMadeSignalledOnceAndOpenedAfterwards) {
    const vcl::unique_handle made = createOrOpenEvent("PELLAM_TEST_SHARED_EVENT");
    ASSERT_TRUE(made);
    const vcl::unique_handle opened = createOrOpenEvent("PELLAM_TEST_SHARED_EVENT");
    ASSERT_TRUE(opened);
    EXPECT_NE(made.get(), opened.get());
    EXPECT_EQ(WaitForSingleObject(opened.get(), 0), WAIT_OBJECT_0) << "signalled by its making";
    EXPECT_EQ(WaitForSingleObject(made.get(), 0), WAIT_TIMEOUT) << "auto-reset, one event";
    SetEvent(made.get());
    EXPECT_EQ(WaitForSingleObject(opened.get(), 0), WAIT_OBJECT_0);
    EXPECT_TRUE(memo.empty());
}

}  // namespace

/*
 * Checks a blocking message box from outside. A second thread calls ShowMessage and waits in it,
 * while the test thread finds the box by its caption, inspects it and posts IDOK to close it. The
 * post has to come before the join, or the join would never return.
 */
#include <vcl/Dialogs.h>

#include "support/GuiTest.h"

#include <vcl/Forms.h>
#include <vcl/Handle.h>
#include <vcl/SysUtils.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

// Must equal the caption used when the application has no title, or waitForDialog finds no box.
const std::string programName = "vcl_dialogs_tests";

TEST(ShowMessage, ShowsTheTextUnderTheProgramNameAndWaitsForOk) {
    std::atomic<bool> returned{false};
    std::thread shower([&] {
        ShowMessage("Open IO library faile..please install io driver first..");
        returned = true;
    });
    HWND box = guitest::waitForDialog(programName);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(GetWindow(box, GW_OWNER), nullptr);
    EXPECT_EQ(guitest::dialogText(box), "Open IO library faile..please install io driver first..");
    EXPECT_EQ(GetDlgItem(box, IDCANCEL), nullptr);  // OK only
    ASSERT_NE(GetDlgItem(box, IDOK), nullptr);
    // Gives a call that fails to block the time to show itself.
    Sleep(100);
    EXPECT_FALSE(returned);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    shower.join();
    EXPECT_TRUE(returned);
}

TEST(ShowMessage, TheActiveWindowOwnsTheBox) {
    HWND owner = nullptr;
    std::thread shower([&] {
        // The active window belongs to a thread, so the owner is created on the thread that shows
        // the box.
        vcl::unique_hwnd window(CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr));
        SetActiveWindow(window.get());
        owner = GetActiveWindow();
        ShowMessage("owned");
    });
    HWND box = guitest::waitForDialog(programName);
    ASSERT_NE(box, nullptr);
    EXPECT_NE(owner, nullptr);
    EXPECT_EQ(GetWindow(box, GW_OWNER), owner);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    shower.join();
}

TEST(ShowMessage, TakesTheApplicationTitleAsCaption) {
    Application->SetTitle("Pellam");
    std::thread shower([] { ShowMessage("titled"); });
    HWND box = guitest::waitForDialog("Pellam");
    // Reset before the assertion, which may leave the test early and would pass the title on to
    // later tests.
    Application->SetTitle("");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(guitest::dialogText(box), "titled");
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    shower.join();
}

}  // namespace

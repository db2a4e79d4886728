#include <vcl/Dialogs.h>

#include <vcl/Forms.h>
#include <vcl/Handle.h>
#include <vcl/SysUtils.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

BOOL CALLBACK addChildText(HWND child, LPARAM texts) {
    char text[512];
    int n = GetWindowTextA(child, text, sizeof text);
    reinterpret_cast<std::vector<std::string>*>(texts)->emplace_back(text, n);
    return TRUE;
}

// The texts of a window's children.
std::vector<std::string> childTexts(HWND parent) {
    std::vector<std::string> texts;
    EnumChildWindows(parent, addChildText, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

// The message box with this caption, waited for up to five seconds.
HWND waitForBox(const std::string& caption) {
    for (int i = 0; i < 250; ++i) {
        if (HWND box = FindWindowA("#32770", caption.c_str())) return box;
        Sleep(20);
    }
    return nullptr;
}

const std::string programName = "vcl_dialogs_tests";

TEST(ShowMessage, ShowsTheTextUnderTheProgramNameAndWaitsForOk) {
    std::atomic<bool> returned{false};
    std::thread shower([&] {
        ShowMessage("Open IO library faile..please install io driver first..");
        returned = true;
    });
    HWND box = waitForBox(programName);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(GetWindow(box, GW_OWNER), nullptr);
    std::vector<std::string> texts = childTexts(box);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Open IO library faile..please install io driver first.."),
              texts.end());
    EXPECT_EQ(GetDlgItem(box, IDCANCEL), nullptr);  // OK only
    ASSERT_NE(GetDlgItem(box, IDOK), nullptr);
    Sleep(100);
    EXPECT_FALSE(returned);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    shower.join();
    EXPECT_TRUE(returned);
}

TEST(ShowMessage, TheActiveWindowOwnsTheBox) {
    HWND owner = nullptr;
    std::thread shower([&] {
        vcl::unique_hwnd window(CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr));
        SetActiveWindow(window.get());
        owner = GetActiveWindow();
        ShowMessage("owned");
    });
    HWND box = waitForBox(programName);
    ASSERT_NE(box, nullptr);
    EXPECT_NE(owner, nullptr);
    EXPECT_EQ(GetWindow(box, GW_OWNER), owner);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    shower.join();
}

TEST(ShowMessage, TakesTheApplicationTitleAsCaption) {
    Application->SetTitle("Pellam");
    std::thread shower([] { ShowMessage("titled"); });
    HWND box = waitForBox("Pellam");
    Application->SetTitle("");
    ASSERT_NE(box, nullptr);
    std::vector<std::string> texts = childTexts(box);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "titled"), texts.end());
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    shower.join();
}

}  // namespace

#include <vcl/Handle.h>

#include <gtest/gtest.h>

namespace {

bool isOpenHandle(HANDLE h) {
    DWORD flags = 0;
    return GetHandleInformation(h, &flags) != 0;
}

TEST(Handle, MoveAssignmentClosesWhatWasHeld) {
    vcl::unique_handle a(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    vcl::unique_handle b(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    HANDLE first = a.get(), second = b.get();
    ASSERT_TRUE(isOpenHandle(first));
    a = std::move(b);
    EXPECT_FALSE(isOpenHandle(first));
    EXPECT_EQ(a.get(), second);
    EXPECT_FALSE(b);
    a.reset();
    EXPECT_FALSE(isOpenHandle(second));
}

TEST(Handle, ReleaseGivesUpOwnership) {
    HANDLE raw;
    {
        vcl::unique_handle a(CreateEventA(nullptr, FALSE, FALSE, nullptr));
        raw = a.release();
    }
    EXPECT_TRUE(isOpenHandle(raw));
    vcl::unique_handle again(raw);
}

TEST(Handle, GdiMoveAssignmentDeletesWhatWasHeld) {
    vcl::unique_hbrush a(CreateSolidBrush(RGB(1, 2, 3)));
    HBRUSH first = a.get();
    ASSERT_NE(GetObjectType(first), 0u);
    a = vcl::unique_hbrush(CreateSolidBrush(RGB(4, 5, 6)));
    EXPECT_EQ(GetObjectType(first), 0u);
}

TEST(Handle, FileOwnerTreatsInvalidHandleValueAsEmpty) {
    vcl::unique_hfile f(CreateFileA("Z:\\no\\such\\file", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(f);
}

}  // namespace

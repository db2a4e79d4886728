/*
 * Checks that the owners of events, brushes, files, COM references and window DCs give up a
 * resource at the right moment and not before. Tests keep a raw copy of what an owner holds, move,
 * reset or release the owner, and then ask whether the resource is still alive. Windows answers
 * for handles, and a plain counter answers for COM objects. The DC tests run one template over two
 * owner types, so both must follow the same rules for moves.
 */
#include <vcl/Handle.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Windows can reuse the value of a closed handle, so tests must not open another one between the
// closing and this question.
bool isOpenHandle(HANDLE h) {
    DWORD flags = 0;
    return GetHandleInformation(h, &flags) != 0;
}

TEST(Handle, MoveAssignmentClosesWhatWasHeld) {
    vcl::unique_handle a(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    vcl::unique_handle b(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    HANDLE first = a.get(), second = b.get();
    ASSERT_TRUE(isOpenHandle(first));
    // Closes the first event and takes over the second, leaving b empty so that the second is not
    // closed twice.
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
        // After release the owner holds nothing, so the end of the scope must leave the event
        // open.
        raw = a.release();
    }
    EXPECT_TRUE(isOpenHandle(raw));
    // Takes the event back into ownership, so that it is closed when the test ends.
    vcl::unique_handle again(raw);
}

TEST(Handle, GdiMoveAssignmentDeletesWhatWasHeld) {
    vcl::unique_hbrush a(CreateSolidBrush(RGB(1, 2, 3)));
    HBRUSH first = a.get();
    ASSERT_NE(GetObjectType(first), 0u);
    // The new brush is created while the old one still exists, so it cannot get the same handle
    // value and make the deleted brush look alive.
    a = vcl::unique_hbrush(CreateSolidBrush(RGB(4, 5, 6)));
    EXPECT_EQ(GetObjectType(first), 0u);
}

TEST(Handle, FileOwnerTreatsInvalidHandleValueAsEmpty) {
    // CreateFileA reports failure as INVALID_HANDLE_VALUE, which is not null, so a plain null test
    // would take this for an open file.
    vcl::unique_hfile f(CreateFileA("Z:\\no\\such\\file", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(f);
}

// An object that counts its references, starting with the one its maker holds.
struct Counted : IUnknown {
    ULONG refs = 1;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    // Only counts: the objects are locals of a test, so reaching zero must not delete them.
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
};

TEST(ComOwner, MovesCarryTheReferenceAndAssignmentReleasesWhatWasHeld) {
    Counted first, second;
    // The owner takes over the reference the object starts with and adds none, so the count stays
    // at 1.
    vcl::unique_com<IUnknown> a(&first);
    vcl::unique_com<IUnknown> b(std::move(a));
    EXPECT_FALSE(a);
    EXPECT_EQ(b.get(), &first);
    vcl::unique_com<IUnknown> c(&second);
    c = std::move(b);
    EXPECT_EQ(second.refs, 0u);
    EXPECT_EQ(first.refs, 1u);  // moves neither add nor release a reference
    EXPECT_FALSE(b);
    EXPECT_EQ(c.get(), &first);
    // The extra reference keeps the count above zero, which shows that reset releases exactly one:
    // 2 becomes 1.
    c->AddRef();
    EXPECT_EQ(first.refs, 2u);
    c.reset();
    EXPECT_EQ(first.refs, 1u);
}

TEST(ComOwner, PutReleasesWhatWasHeldForTheOutParameter) {
    Counted held, given;
    {
        vcl::unique_com<IUnknown> p(&held);
        // The old reference is released before the address is handed out, because the callee
        // overwrites the pointer without looking at it.
        IUnknown** out = p.put();
        EXPECT_EQ(held.refs, 0u);
        EXPECT_EQ(*out, nullptr);
        *out = &given;  // as a function that hands out a reference does
        EXPECT_EQ(p.get(), &given);
        EXPECT_EQ(given.refs, 1u);
    }
    EXPECT_EQ(given.refs, 0u);
}

// A top-level window for the DC owners.
vcl::unique_hwnd makeWindow() {
    // The static initialiser registers the class once per process; registering the same name again
    // would fail.
    static const ATOM windowClass = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "HandleTestWindow";
        return RegisterClassA(&wc);
    }();
    return vcl::unique_hwnd(CreateWindowExA(0, MAKEINTATOM(windowClass), "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                            nullptr, nullptr, GetModuleHandleA(nullptr), nullptr));
}

// Gives `dc` back to `window` by hand: true while it was still lent, false once an
// owner gave it back.
bool stillLent(HWND window, HDC dc) {
    // The question has a side effect: if the DC was still lent, it no longer is afterwards.
    return ReleaseDC(window, dc) != 0;
}

template <class Owner>
void checkWindowDcMoves() {
    vcl::unique_hwnd w1 = makeWindow(), w2 = makeWindow();
    Owner a(w1.get()), b(w2.get());
    const HDC first = a.get(), second = b.get();
    ASSERT_TRUE(first && second);
    Owner c(std::move(a));
    EXPECT_FALSE(a);
    EXPECT_EQ(c.get(), first);
    c = std::move(b);
    EXPECT_FALSE(b);
    EXPECT_EQ(c.get(), second);
    EXPECT_FALSE(stillLent(w1.get(), first)) << "move assignment kept the target's DC";
    EXPECT_TRUE(stillLent(w2.get(), second)) << "the moved DC was given back";
}

TEST(WindowDcOwners, MoveAssignmentGivesBackWhatTheTargetHeldAndEmptiesTheSource) {
    checkWindowDcMoves<vcl::unique_hdc_window>();
    checkWindowDcMoves<vcl::unique_hdc_paint>();
}

TEST(WindowDcOwners, PaintOwnerKeepsThePaintStructUntilEndPaint) {
    vcl::unique_hwnd window = makeWindow();
    // The window must be visible, since a hidden one collects no update region. SW_SHOWNA shows it
    // without activating it.
    ShowWindow(window.get(), SW_SHOWNA);
    // Clears the area left invalid by showing the window, so that only the rectangle below is
    // reported.
    ValidateRect(window.get(), nullptr);
    const RECT dirty{3, 4, 30, 40};
    InvalidateRect(window.get(), &dirty, FALSE);
    vcl::unique_hdc_paint moved;
    {
        vcl::unique_hdc_paint paint(window.get());
        // BeginPaint has already validated the window, so rcPaint in the owner is the only record
        // of the dirty area and has to move along with the DC.
        EXPECT_FALSE(GetUpdateRect(window.get(), nullptr, FALSE));
        moved = std::move(paint);
    }
    const RECT& r = moved.paint().rcPaint;
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{3, 4, 30, 40}));
    EXPECT_EQ(moved.paint().hdc, moved.get());
    const HDC dc = moved.get();
    moved.reset();
    EXPECT_FALSE(stillLent(window.get(), dc));
}

}  // namespace

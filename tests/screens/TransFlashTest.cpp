// The movie host: the request text and the 16-byte value in both widths, the window
// calls with their flags (through a library of the test's own), loading the library,
// and the real Vidora.dll's window under the host.
#include "screens/TransFlash.h"
#include "support/TestSupport.h"

#include "companions/Vidora/InvokeRequest.h"
#include "vcl/Handle.h"

#include <gtest/gtest.h>

#include <oleauto.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Exercises the movie host at three levels: the functions that build a request, the host driving a
// recording library, and the host with the real Vidora.dll. The recording library is a table of
// static functions, which reach the running test through one static pointer that the fixture sets
// and clears. Owner and movie are real windows there, and their window procedure notes the flags
// of position changes to the movie, so the tests can count and compare the host's window calls.
// The last test uses the library that hosts share when none is passed to them.
TEST(FlashRequestBytes, BothWidthsByteForByte) {
    // The value begins with the variant type 8, a system string, and padding up to byte 8. The
    // pointer follows with its low byte first, so 0x12345678 becomes 78 56 34 12, and a 4-byte
    // pointer leaves the last four bytes zero.
    const std::array<uint8_t, 16> narrow = {8, 0, 0, 0, 0, 0, 0, 0, 0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0};
    const std::array<uint8_t, 16> wide = {8, 0, 0, 0, 0, 0, 0, 0, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11};
    EXPECT_EQ(flashRequestBytes(0x12345678, 4), narrow);
    EXPECT_EQ(flashRequestBytes(0x1122334455667788ull, 8), wide);
}

TEST(FlashInvokeRequest, TheTextWithTheArgumentEscaped) {
    struct Case {
        const wchar_t* name;
        const wchar_t* argument;
        const wchar_t* request;
    };
    // The ampersands that escaping adds must not be escaped again: < becomes &lt; and not
    // &amp;lt;. One already in the argument is escaped like any other sign, so &amp; becomes
    // &amp;amp; and reads back unchanged.
    const Case cases[] = {
        {L"set2Digit", L"133",
         L"<invoke name=\"set2Digit\" returntype=\"xml\"><arguments><string>133</string></arguments></invoke>"},
        {L"line1", L"", L"<invoke name=\"line1\" returntype=\"xml\"><arguments><string></string></arguments></invoke>"},
        {L"changeLabel1", L"Stop \"now\" <b> & go",
         L"<invoke name=\"changeLabel1\" returntype=\"xml\"><arguments><string>Stop &quot;now&quot; &lt;b&gt; &amp; "
         L"go</string></arguments></invoke>"},
        {L"changeLabel2", L"&amp;",
         L"<invoke name=\"changeLabel2\" returntype=\"xml\"><arguments><string>&amp;amp;"
         L"</string></arguments></invoke>"},
    };
    for (const Case& c : cases) EXPECT_EQ(flashInvokeRequest(c.name, c.argument), c.request) << c.argument;
}

TEST(FlashInvokeRequest, TheMovieLibraryReadsBackTheTextAsItWas) {
    // The closing tags inside an argument must not end it early, and the text "&lt;" must be
    // decoded once only, back to the four characters it was.
    for (const wchar_t* text : {L"a<b", L"\"quoted\"", L"x & y > z", L"</string></arguments></invoke>",
                                L"&lt; stays text", L"Stopp \u00e4\u00f6\u00fc \u6b62"}) {
        const auto call = parseInvoke(flashInvokeRequest(L"changeLabel1", text));
        ASSERT_TRUE(call) << text;
        EXPECT_EQ(call->name, L"changeLabel1");
        EXPECT_EQ(call->argument, text);
    }
}

// A library of the test's own: each window call is recorded with its flags, each
// request with its text and the value's bytes.
struct Recorder {
    // The library's functions carry no pointer to a test, so the static ones below find their
    // recorder here. Null while no fixture is alive.
    static Recorder* current;
    std::vector<UINT> positionFlags;
    std::vector<std::wstring> requests;
    std::vector<std::array<uint8_t, 16>> values;
    std::vector<UINT> requestLengths;
    FlashCallback callback = nullptr;
    HWND window = nullptr;
    HWND owner = nullptr;
    std::wstring path;

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // Windows sends this message before it changes a window's position, size or visibility.
        // The handle check leaves out the owner, which uses the same procedure.
        if (message == WM_WINDOWPOSCHANGING && current && window == current->window)
            current->positionFlags.push_back(reinterpret_cast<WINDOWPOS*>(lParam)->flags);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // Hands out the window the fixture has made instead of creating one, so the test keeps
    // ownership and can inspect it after each call.
    static HWND __cdecl create(HWND owner, const wchar_t* path) {
        current->owner = owner;
        current->path = path;
        return current->window;
    }
    static void __cdecl setCallback(HWND, FlashCallback callback) { current->callback = callback; }
    static int __cdecl callFunction(HWND, FlashRequest request) {
        std::array<uint8_t, 16> bytes;
        // The raw bytes are kept so that a test can check the type field and the padding as well
        // as the text.
        std::memcpy(bytes.data(), &request, 16);
        current->values.push_back(bytes);
        current->requests.push_back(request.request);
        // SysStringLen reads the length stored in front of the characters, which a plain wide
        // string does not have; this shows how the host allocated the text.
        current->requestLengths.push_back(SysStringLen(const_cast<BSTR>(request.request)));
        return 1;
    }
};
Recorder* Recorder::current = nullptr;

// Only its address matters: the test compares it with the callback the library received.
void __cdecl ignoreClick(int32_t, int32_t, int32_t, int32_t) {}

class TransFlashTest : public testing::Test {
protected:
    TransFlashTest() {
        Recorder::current = &recorder;
        WNDCLASSW wc{};
        wc.lpfnWndProc = Recorder::windowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TransFlashTestWindow";
        // When several of these tests run in one process, the class exists from the second on and
        // this call fails. The result is ignored because the registered class has the same
        // procedure.
        RegisterClassW(&wc);
        // Placed away from the screen's corner, so that a position taken from the owner differs
        // from one taken from the screen.
        owner.reset(CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 200, 150, 400, 300, nullptr,
                                    nullptr, wc.hInstance, nullptr));
        movie.reset(CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"", WS_POPUP, 0, 0, 50, 50, owner.get(),
                                    nullptr, wc.hInstance, nullptr));
        // Set after both windows exist, so messages sent during their creation are not recorded.
        recorder.window = movie.get();
        library.create = Recorder::create;
        library.setCallback = Recorder::setCallback;
        library.callFunction = Recorder::callFunction;
    }
    // This runs before the members are destroyed, so the window procedure finds null and records
    // nothing while the windows go.
    ~TransFlashTest() override { Recorder::current = nullptr; }

    Recorder recorder;
    // Declared before the movie and therefore destroyed after it: destroying an owner would also
    // destroy the windows it owns, leaving the other handle stale.
    vcl::unique_hwnd owner;
    vcl::unique_hwnd movie;
    FlashLibrary library;
};

TEST_F(TransFlashTest, CreatesTheMovieHiddenForItsOwnerAndPath) {
    TTransFlash host(owner.get(), L"C:\\Pellam\\res2\\stop02.swf", library);
    EXPECT_EQ(host.MovieWindow(), movie.get());
    EXPECT_EQ(recorder.owner, owner.get());
    EXPECT_EQ(recorder.path, L"C:\\Pellam\\res2\\stop02.swf");
    EXPECT_FALSE(host.Visible());
    EXPECT_TRUE(recorder.positionFlags.empty()) << "the constructor moved or showed the movie";
    host.SetCallback(ignoreClick);
    EXPECT_EQ(recorder.callback, &ignoreClick);
}

TEST_F(TransFlashTest, PositionsFromTheOwnersCornerAtTheTimeOfTheCall) {
    TTransFlash host(owner.get(), L"m.swf", library);
    RECT ownerRect, rect;
    GetWindowRect(owner.get(), &ownerRect);
    host.SetPosition(0, 0);
    GetWindowRect(movie.get(), &rect);
    EXPECT_EQ(rect.left, ownerRect.left);
    EXPECT_EQ(rect.top, ownerRect.top);
    ASSERT_EQ(recorder.positionFlags.size(), 1u);
    // The SWP flags of interest lie in the low byte; the mask drops higher bits that the system
    // may add.
    EXPECT_EQ(recorder.positionFlags[0] & 0xFF, SWP_NOSIZE | SWP_NOZORDER);

    // Offsets may be negative: with the owner at 200, 150 the movie goes to 230, 110.
    host.SetPosition(30, -40);
    GetWindowRect(movie.get(), &rect);
    EXPECT_EQ(rect.left, ownerRect.left + 30);
    EXPECT_EQ(rect.top, ownerRect.top - 40);
    // A later move of the owner leaves the movie where it is.
    SetWindowPos(owner.get(), nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    GetWindowRect(movie.get(), &rect);
    // ownerRect still holds the corner from before the move, so the movie is expected at 230 and
    // not at 40.
    EXPECT_EQ(rect.left, ownerRect.left + 30);
}

TEST_F(TransFlashTest, SizesAndShowsWithTheirFlags) {
    TTransFlash host(owner.get(), L"m.swf", library);
    host.SetSize(130, 30);
    RECT rect;
    GetWindowRect(movie.get(), &rect);
    EXPECT_EQ(rect.right - rect.left, 130);
    EXPECT_EQ(rect.bottom - rect.top, 30);
    ASSERT_EQ(recorder.positionFlags.size(), 1u);
    EXPECT_EQ(recorder.positionFlags[0] & 0xFF, SWP_NOMOVE | SWP_NOZORDER);

    host.SetVisible(true);
    EXPECT_TRUE(host.Visible());
    EXPECT_TRUE(IsWindowVisible(movie.get()));
    ASSERT_EQ(recorder.positionFlags.size(), 2u);
    // SWP_NOSIZE, SWP_NOMOVE and SWP_NOZORDER add up to 7, and SWP_SHOWWINDOW adds 0x40. Hiding
    // below has SWP_HIDEWINDOW, 0x80, in its place.
    EXPECT_EQ(recorder.positionFlags[1] & 0xFF, 0x47);
    // The same value again still reaches the window.
    host.SetVisible(true);
    EXPECT_EQ(recorder.positionFlags.size(), 3u);
    host.SetVisible(false);
    EXPECT_FALSE(IsWindowVisible(movie.get()));
    ASSERT_EQ(recorder.positionFlags.size(), 4u);
    EXPECT_EQ(recorder.positionFlags[3] & 0xFF, 0x87);
    // Sends the current state to the window once more, although nothing has changed.
    host.UpdateVisibility();
    EXPECT_EQ(recorder.positionFlags.size(), 5u);
}

TEST_F(TransFlashTest, SendsRequestsAsSystemStringsInTheVariantValue) {
    TTransFlash host(owner.get(), L"m.swf", library);
    host.CallFunction(L"set2Digit", -5);
    host.CallFunction(L"set2Digit", 0);
    host.CallFunction(L"changeLabel1", L"a\"<&");
    host.CallXml(L"<invoke/>");
    const std::vector<std::wstring> expected = {
        L"<invoke name=\"set2Digit\" returntype=\"xml\"><arguments><string>-5</string></arguments></invoke>",
        L"<invoke name=\"set2Digit\" returntype=\"xml\"><arguments><string>0</string></arguments></invoke>",
        L"<invoke name=\"changeLabel1\" returntype=\"xml\"><arguments><string>a&quot;&lt;&amp;</string></arguments>"
        L"</invoke>",
        L"<invoke/>"};
    EXPECT_EQ(recorder.requests, expected);
    ASSERT_EQ(recorder.requestLengths.size(), 4u);
    EXPECT_EQ(recorder.requestLengths[3], 9u) << "not a system string of the request's length";
    for (const auto& value : recorder.values) {
        EXPECT_EQ(value[0], 8);
        for (int i = 1; i < 8; ++i) EXPECT_EQ(value[i], 0) << "byte " << i;
    }
}

TEST_F(TransFlashTest, WithoutAReadyLibraryEveryOperationDoesNothing) {
    // One missing function is enough to make the library unusable. The create function is still
    // set, so the empty path below shows that the host checks the whole table before it calls
    // anything.
    library.callFunction = nullptr;
    TTransFlash host(owner.get(), L"m.swf", library);
    EXPECT_EQ(host.MovieWindow(), nullptr);
    EXPECT_TRUE(recorder.path.empty()) << "created a movie without the whole library";
    host.SetPosition(1, 2);
    host.SetSize(3, 4);
    host.SetVisible(true);
    host.SetCallback(ignoreClick);
    host.CallFunction(L"set2Digit", 1);
    EXPECT_TRUE(recorder.positionFlags.empty());
    EXPECT_FALSE(IsWindowVisible(movie.get()));
    EXPECT_EQ(recorder.callback, nullptr);
}

TEST(LoadFlashLibrary, AFailedLoadIsRetriedAndALoadedOneKept) {
    testsupport::TempDir dir;
    const std::string copy = dir.file("Vidora.dll");
    FlashLibrary library;
    // The file is not there yet. The module stays null after the failure, and that is what lets
    // the second call try again.
    loadFlashLibrary(library, copy.c_str());
    EXPECT_EQ(library.module, nullptr);
    ASSERT_TRUE(CopyFileA((testsupport::binDir() + "Vidora.dll").c_str(), copy.c_str(), FALSE));
    loadFlashLibrary(library, copy.c_str());
    ASSERT_NE(library.module, nullptr) << "not tried again";
    EXPECT_TRUE(library.ready());
    const HMODULE loaded = library.module;
    // The path differs but the handle stays the same: once a module is loaded, the path of a later
    // call is not followed.
    loadFlashLibrary(library, (testsupport::binDir() + "Vidora.dll").c_str());
    EXPECT_EQ(library.module, loaded);

    // A library without the exports is not looked at again.
    FlashLibrary other;
    loadFlashLibrary(other, (testsupport::binDir() + "Pictra.dll").c_str());
    ASSERT_NE(other.module, nullptr);
    EXPECT_FALSE(other.ready());
    // This file has the exports, yet the module set by the first load keeps it from being used.
    loadFlashLibrary(other, copy.c_str());
    EXPECT_FALSE(other.ready());
    // Windows keeps the file of a loaded library locked, so the copy is released before its
    // temporary folder goes out of scope.
    FreeLibrary(library.module);
}

TEST(TransFlashWithVidora, TwoHostsShareOneLoadOfTheLibrary) {
    vcl::unique_hwnd owner(CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 100, 120, 300, 200, nullptr,
                                           nullptr, nullptr, nullptr));
    const std::string bin = testsupport::binDir();
    const std::wstring movies = std::wstring(bin.begin(), bin.end()) + L"res2\\";
    // Without a library argument the host takes the shared one, which the calls below compare by
    // address and by module handle.
    TTransFlash first(owner.get(), movies + L"clock_big.swf");
    TTransFlash second(owner.get(), movies + L"stop02.swf");
    const FlashLibrary& library = loadFlashLibrary();
    EXPECT_EQ(&library, &loadFlashLibrary());
    EXPECT_EQ(library.module, GetModuleHandleA("Vidora.dll"));
    ASSERT_NE(first.MovieWindow(), nullptr);
    ASSERT_NE(second.MovieWindow(), nullptr);
    EXPECT_NE(first.MovieWindow(), second.MovieWindow());
    for (HWND movie : {first.MovieWindow(), second.MovieWindow()}) {
        wchar_t name[64] = {};
        GetClassNameW(movie, name, 64);
        EXPECT_STREQ(name, L"MyOleControl");
        EXPECT_EQ(GetWindow(movie, GW_OWNER), owner.get());
    }
    first.SetSize(130, 130);
    first.SetPosition(0, 0);
    first.SetVisible(true);
    RECT rect;
    GetWindowRect(first.MovieWindow(), &rect);
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.top, 120);
    EXPECT_EQ(rect.right, 230);
    EXPECT_TRUE(IsWindowVisible(first.MovieWindow()));
    // Visibility belongs to one host: showing the first leaves the second hidden, as it was
    // created.
    EXPECT_FALSE(IsWindowVisible(second.MovieWindow()));
}

}  // namespace

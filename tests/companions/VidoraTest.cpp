// Vidora.dll as the program loads it, under Xvfb: each movie at its size, driven
// through its functions; requests it does not understand and damaged movie files
// drawing nothing; button clicks reaching the call-back once, on the main thread,
// after the click; an animation timer only while a shown movie moves.
#include "companions/Vidora/Vidora.h"
#include "support/GuiTest.h"
#include "support/TestSupport.h"

#include <vcl/Handle.h>

#include <gtest/gtest.h>

#include <oleauto.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Widens byte by byte, which is right for ASCII only, so the paths passed through here must be
// plain ASCII.
std::wstring wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// The request for `name` with `argument` written into it as it is (escaped by the caller).
std::wstring request(const std::wstring& name, const std::wstring& argument) {
    return L"<invoke name=\"" + name + L"\" returntype=\"xml\"><arguments><string>" + argument +
           L"</string></arguments></invoke>";
}

// The library is loaded once for the whole suite and its exports are shared through static
// members, while each test gets an owner window of its own. Destroying that owner destroys the
// movie windows it owns, which is why the tests do not destroy their movies one by one.
class VidoraTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        module = LoadLibraryA((testsupport::binDir() + "Vidora.dll").c_str());
        create = vcl::libraryFunction<FlashCreateProc>(module, "flash_create");
        setCallback = vcl::libraryFunction<FlashSetCallbackProc>(module, "flash_setFlashCallCallbackFunc");
        callFunction = vcl::libraryFunction<FlashCallFunctionProc>(module, "flash_callFunction");
    }

    void SetUp() override {
        // Checked before each test and not in SetUpTestSuite, so that a test never calls through a
        // null export.
        ASSERT_TRUE(create && setCallback && callFunction) << "Vidora.dll or an export is missing";
        owner.reset(CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 40, 30, 900, 700, nullptr, nullptr,
                                    nullptr, nullptr));
        ASSERT_TRUE(owner);
    }

    HWND movie(const std::wstring& path) { return create(owner.get(), path.c_str()); }
    HWND shipped(const wchar_t* file) { return movie(wide(testsupport::binDir()) + L"res2\\" + file); }

    // Runs the request as a system string the test allocates and frees.
    int call(HWND window, const std::wstring& text, uint16_t type = VT_BSTR) {
        BSTR owned = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        FlashRequest value{};
        value.type = type;
        value.request = owned;
        const int result = callFunction(window, value);
        SysFreeString(owned);
        return result;
    }
    // Puts the argument into the XML as it is; callers escape it where needed.
    int call(HWND window, const wchar_t* name, const wchar_t* argument) {
        return call(window, request(name, argument));
    }

    // The movie's picture at width x height through WM_PRINTCLIENT, on a surface filled
    // with magenta first, as 0xAARRGGBB.
    static std::vector<uint32_t> picture(HWND window, int width, int height) {
        BITMAPINFO info{};
        // The negative height makes the rows run from top to bottom, so pixel (x, y) is at y *
        // width + x and the first element is the top left corner.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        vcl::unique_hdc dc(CreateCompatibleDC(nullptr));
        vcl::unique_hbitmap surface(CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        // An empty result stands for a surface that could not be made; size checks on it then
        // fail.
        if (!surface) return {};
        auto* pixels = static_cast<uint32_t*>(bits);
        // The alpha of this magenta is 0, so a pixel the movie does not touch keeps exactly
        // 0x00FF00FF and can be told from opaque drawing.
        std::fill(pixels, pixels + width * height, 0x00FF00FFu);
        {
            vcl::unique_select_object select(dc.get(), surface.get());
            SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT);
            // GDI may hold drawing back in a batch; it has to be finished before the pixels are
            // read directly from memory. The inner scope then takes the bitmap out of the device
            // context.
            GdiFlush();
        }
        return std::vector<uint32_t>(pixels, pixels + width * height);
    }
    static size_t colours(const std::vector<uint32_t>& pixels) {
        return std::set<uint32_t>(pixels.begin(), pixels.end()).size();
    }

    static HMODULE module;
    static FlashCreateProc create;
    static FlashSetCallbackProc setCallback;
    static FlashCallFunctionProc callFunction;
    // Destroyed after each test, together with the movies it owns.
    vcl::unique_hwnd owner;
};
HMODULE VidoraTest::module = nullptr;
FlashCreateProc VidoraTest::create = nullptr;
FlashSetCallbackProc VidoraTest::setCallback = nullptr;
FlashCallFunctionProc VidoraTest::callFunction = nullptr;

// What the tests need to know of one shipped movie. The calls run in the order given, and the
// first one also supplies the valid function and argument from which the malformed requests are
// built.
struct MovieCase {
    const wchar_t* file;
    int width, height;
    std::vector<std::pair<const wchar_t*, const wchar_t*>> calls;  // each one runs
    std::pair<const wchar_t*, const wchar_t*> wrongArgument;       // a function of it, an argument it refuses
};

const std::vector<MovieCase>& shippedMovies() {
    static const std::vector<MovieCase> movies = {
        {L"motherboard001.swf",
         800,
         600,
         {{L"externalCommand", L"playvoltage"},
          {L"externalCommand", L"playcpu"},
          {L"externalCommand", L"playstress"},
          {L"externalCommand", L"playend"}},
         {L"externalCommand", L"playall"}},
        {L"voltage03.swf",
         800,
         155,
         {{L"externalCmd", L"initialize"},
          {L"line1", L"1.200 V"},
          {L"line2", L"1.050 V"},
          {L"line3", L"1.500 V"},
          {L"externalCmd", L"in"},
          {L"nextline1", L"1.275 V"},
          {L"nextline2", L"1.100 V"},
          {L"nextline3", L"1.550 V"},
          {L"externalCmd", L"inout"},
          {L"externalCmd", L"out"}},
         {L"externalCmd", L"sideways"}},
        {L"number.swf", 300, 200, {{L"set2Digit", L"133"}}, {L"set2Digit", L"13x"}},
        {L"number3.swf", 300, 200, {{L"set2Digit", L"20"}}, {L"set2Digit", L""}},
        {L"number2.swf", 350, 200, {{L"set2Digit", L"2660"}}, {L"set2Digit", L"2660.5"}},
        {L"progressBar.swf", 560, 30, {{L"setMax", L"300"}, {L"doPercentage", L"121"}}, {L"setMax", L"0"}},
        {L"clock_big.swf", 130, 130, {{L"doPercentage", L"63"}}, {L"doPercentage", L"sixty"}},
        {L"clock_small.swf", 85, 85, {{L"doPercentage", L"88"}}, {L"doPercentage", L"99999999999"}},
        {L"stop02.swf",
         130,
         30,
         {{L"changeLabel3", L"Halt"}, {L"changeLabel2", L"Halt"}, {L"changeLabel1", L"Halt"}},
         {L"changeLabel4", L"Halt"}},
        {L"successful02.swf",
         115,
         30,
         {{L"changeLabel3", L"Fertig"}, {L"changeLabel2", L"Fertig"}, {L"changeLabel1", L"Fertig"}},
         {L"changeLabel0", L"Fertig"}},
    };
    return movies;
}

TEST_F(VidoraTest, EachMovieIsAHiddenOwnedTopLevelWindowThatItsFunctionsChange) {
    for (const MovieCase& m : shippedMovies()) {
        SCOPED_TRACE(std::string(m.file, m.file + wcslen(m.file)));
        HWND window = shipped(m.file);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(guitest::windowClassName(window), "MyOleControl");
        EXPECT_EQ(GetWindow(window, GW_OWNER), owner.get());
        // A top-level window has the desktop as its parent; the owner checked above is a separate
        // relation.
        EXPECT_EQ(GetAncestor(window, GA_PARENT), GetDesktopWindow());
        EXPECT_FALSE(IsWindowVisible(window));
        EXPECT_EQ(GetWindowLongW(window, GWL_STYLE) & WS_CHILD, 0);
        // The window is still hidden here; WM_PRINTCLIENT draws it all the same, at the size set
        // now.
        SetWindowPos(window, nullptr, 0, 0, m.width, m.height, SWP_NOMOVE | SWP_NOZORDER);
        const std::vector<uint32_t> first = picture(window, m.width, m.height);
        // Flat shapes with hard edges would give just a handful of colours; the blended edges push
        // the count beyond 20.
        EXPECT_GT(colours(first), 20u) << "no antialiased drawing";
        // Layered: what the movie leaves transparent, its corner among it, shows what lies below.
        EXPECT_NE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
        EXPECT_EQ(first.front(), 0x00FF00FFu);
        // More than a tenth of the pixels must differ from the fill: for the 85 x 85 dial that is
        // more than 722 of 7225.
        EXPECT_GT(m.width * m.height - std::count(first.begin(), first.end(), 0x00FF00FFu), m.width * m.height / 10)
            << "most of the window left undrawn";
        for (const auto& [name, argument] : m.calls)
            EXPECT_EQ(call(window, name, argument), 1) << "not run: " << name << " " << argument;
        // Taken after the whole list of calls, so it is also the state that the refused requests
        // below must leave alone.
        const std::vector<uint32_t> driven = picture(window, m.width, m.height);
        EXPECT_NE(driven, first) << "the functions changed nothing";

        // Requests it does not understand change nothing.
        const std::wstring function = m.calls.front().first;
        // Each entry spoils one thing: the argument, the function name, an entity XML does not
        // know, a bare <, a second argument, or the end of the text. Forty characters cut the
        // request off before its argument, even for the shortest name here, setMax.
        const std::vector<std::wstring> bad = {
            request(m.wrongArgument.first, m.wrongArgument.second),
            request(L"noSuchFunction", L"1"),
            request(function, L"&nbsp;"),
            request(function, L"a<b"),
            L"<invoke name=\"" + function +
                L"\" returntype=\"xml\"><arguments><string>1</string><string>2</string>"
                L"</arguments></invoke>",
            request(function, m.calls.front().second).substr(0, 40),
            L"",
            L"not xml at all"};
        for (const std::wstring& text : bad) EXPECT_EQ(call(window, text), 0) << std::string(text.begin(), text.end());
        // The text itself is a request that ran before; the type alone makes it refused.
        EXPECT_EQ(call(window, request(function, m.calls.front().second), VT_I4), 0) << "not a system string";
        // One comparison after all the refused requests shows that none of them left a trace in
        // the picture.
        EXPECT_EQ(picture(window, m.width, m.height), driven);
    }
}

TEST_F(VidoraTest, EscapedTextArrivesAsItWas) {
    testsupport::TempDir dir;
    // The label stands in the movie file as plain text, because the file is not XML. That gives a
    // picture to compare with which no request has touched.
    auto button = [&](const std::string& name, const std::string& label) {
        testsupport::writeFile(dir.file(name),
                               "pellam-movie 1\nkind button\ndesign 130 30\nbackground #FF05070A\n"
                               "face #FFB3261E\nedge #FFE0665E\nink #FFFFFFFF\nglow #FFFF9A8A\n"
                               "label " +
                                   label + "\n");
        return movie(wide(dir.file(name)));
    };
    HWND asWritten = button("written.swf", "A<B & \"C\" > D");
    HWND sent = button("sent.swf", "Stop");
    HWND other = button("other.swf", "A<B");
    ASSERT_TRUE(asWritten && sent && other);
    // The entities have to be turned back into A<B & "C" > D; drawn literally, the label would
    // differ from the one read from the file.
    EXPECT_EQ(call(sent, L"changeLabel1", L"A&lt;B &amp; &quot;C&quot; &gt; D"), 1);
    EXPECT_EQ(picture(sent, 130, 30), picture(asWritten, 130, 30));
    // A counter-check: if labels were not drawn at all, the equality above would hold without
    // proving anything.
    EXPECT_NE(picture(other, 130, 30), picture(asWritten, 130, 30)) << "the label does not show";
}

TEST_F(VidoraTest, DamagedOrMissingMovieFilesDrawNothing) {
    testsupport::TempDir dir;
    // The sound text from which most of the damaged ones are derived. Its first line is 15
    // characters long with the line feed, so substr(15) below cuts off exactly the header.
    const std::string good =
        "pellam-movie 1\nkind dial\ndesign 85 85\nbackground #FF05070A\nface #FF1C2430\n"
        "low #FF30D8FF\nmid #FFFFC640\nhigh #FFFF5A3C\nink #FFFFFFFF\n";
    // File names with their contents. The binary entry gives its length of 16 because the text
    // contains null bytes, at which a plain conversion from a literal would stop.
    const std::pair<const char*, std::string> files[] = {
        {"empty", ""},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"header", "pellam-movie 2\n" + good.substr(15)},
        {"kind", "pellam-movie 1\nkind teapot\ndesign 85 85\nbackground #FF05070A\n"},
        {"colour", good + "low2 #12\n"},  // an unused key is harmless; the next one is not
        {"badcolour",
         "pellam-movie 1\nkind dial\ndesign 85 85\nbackground #GG05070A\nface #FF1C2430\n"
         "low #FF30D8FF\nmid #FFFFC640\nhigh #FFFF5A3C\nink #FFFFFFFF\n"},
        {"missing", "pellam-movie 1\nkind dial\ndesign 85 85\nbackground #FF05070A\n"},
        {"tiny",
         "pellam-movie 1\nkind dial\ndesign 2 2\nbackground #FF05070A\nface #FF1C2430\n"
         "low #FF30D8FF\nmid #FFFFC640\nhigh #FFFF5A3C\nink #FFFFFFFF\n"},
        {"twice", good + "ink #FF000000\n"},
        {"novalue", good + "caption\n"},
        {"utf8", good + "caption \xff\xfe\n"},
    };
    // This file is never written, so the list starts with a path that does not exist.
    std::vector<std::wstring> paths = {wide(dir.file("absent.swf"))};
    for (const auto& [name, text] : files) {
        testsupport::writeFile(dir.file(name), text);
        // The name "colour" is left out of the paths because that file is written again below with
        // the sound text and serves as the counter-check.
        if (std::string(name) != "colour") paths.push_back(wide(dir.file(name)));
    }
    testsupport::writeFile(dir.file("colour"), good);
    HWND sound = movie(wide(dir.file("colour")));
    EXPECT_EQ(call(sound, L"doPercentage", L"5"), 1) << "the sound file is not a movie";

    for (const std::wstring& path : paths) {
        SCOPED_TRACE(std::string(path.begin(), path.end()));
        HWND window = movie(path);
        // A movie that cannot be read still gives a window of the usual class and owner; it just
        // has nothing to show.
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(guitest::windowClassName(window), "MyOleControl");
        EXPECT_EQ(GetWindow(window, GW_OWNER), owner.get());
        SetWindowPos(window, nullptr, 0, 0, 85, 85, SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE);
        // GetWindowRgn copies into a region that must already exist. An empty region leaves no
        // part of the window visible, even though SWP_SHOWWINDOW was set above.
        vcl::unique_hrgn region(CreateRectRgn(0, 0, 0, 0));
        EXPECT_EQ(GetWindowRgn(window, region.get()), NULLREGION) << "the window can be seen";
        EXPECT_EQ(call(window, L"doPercentage", L"5"), 0);
        const std::vector<uint32_t> drawn = picture(window, 85, 85);
        // All 7225 pixels must still hold the magenta fill.
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), 0x00FF00FFu), 85 * 85) << "drew something";
        // The condition never comes true, so this simply runs messages for 50 ms; other tests use
        // the same form as a timed wait.
        guitest::pumpUntil([] { return false; }, 50);  // its paint messages, too
    }
}

TEST_F(VidoraTest, ARequestToAnotherWindowIsRefused) {
    // The owner is a real window of this process, so being a valid handle is not enough for a
    // request to run.
    EXPECT_EQ(call(owner.get(), L"doPercentage", L"5"), 0);
    EXPECT_EQ(call(nullptr, L"doPercentage", L"5"), 0);
    setCallback(owner.get(), nullptr);  // not a movie: nothing happens
    HWND window = shipped(L"clock_small.swf");
    // The type is right but the string pointer is null, and the request must be refused rather
    // than read.
    FlashRequest empty{};
    empty.type = VT_BSTR;
    EXPECT_EQ(callFunction(window, empty), 0);
}

// What the call-back saw last. The members are static because the library is given a plain
// function pointer without any data of the test; a test must therefore reset count before it
// clicks.
struct Clicks {
    static inline int count = 0;
    static inline DWORD thread = 0;
    static inline int32_t args[4] = {};
    static inline HWND destroy = nullptr;
    static void __cdecl record(int32_t event, int32_t x, int32_t y, int32_t reserved) {
        ++count;
        thread = GetCurrentThreadId();
        args[0] = event, args[1] = x, args[2] = y, args[3] = reserved;
        // Destroys the window while the library is still inside its call to this function, the
        // hardest moment for it to lose its window.
        if (destroy) DestroyWindow(destroy);
    }
};

// Sends both messages directly to the window procedure, so the click has been fully handled when
// this returns and no message loop has run yet.
void click(HWND window, int x, int y, int upX, int upY) {
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(upX, upY));
}

TEST_F(VidoraTest, AButtonClickReachesTheCallBackOnceFromTheMessageLoop) {
    for (const wchar_t* file : {L"stop02.swf", L"successful02.swf"}) {
        SCOPED_TRACE(std::string(file, file + wcslen(file)));
        HWND window = shipped(file);
        SetWindowPos(window, nullptr, 100, 600, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE);
        setCallback(window, Clicks::record);
        Clicks::count = 0;
        Clicks::thread = 0;
        click(window, 12, 9, 12, 9);
        EXPECT_EQ(Clicks::count, 0) << "called inside the click's own handling";
        ASSERT_TRUE(guitest::pumpUntil([] { return Clicks::count > 0; }, 3000)) << "no call-back";
        // Goes on running messages after the first call, so that a second one would be counted
        // before the check below.
        guitest::pumpUntil([] { return false; }, 200);
        EXPECT_EQ(Clicks::count, 1);
        EXPECT_EQ(Clicks::thread, GetCurrentThreadId());
        // The event code is 1, followed by the place of the click in the button's own coordinates.
        EXPECT_EQ(Clicks::args[0], 1);
        EXPECT_EQ(Clicks::args[1], 12);
        EXPECT_EQ(Clicks::args[2], 9);
        // Released away from the button: no click.
        click(window, 12, 9, 300, 9);
        guitest::pumpUntil([] { return false; }, 200);
        EXPECT_EQ(Clicks::count, 1);
    }
}

TEST_F(VidoraTest, TheCallBackMayDestroyTheMovieAndItsOwner) {
    HWND window = shipped(L"stop02.swf");
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    setCallback(window, Clicks::record);
    Clicks::count = 0;
    // Destroying the owner takes the owned movie window with it, so both are gone when the
    // call-back returns.
    Clicks::destroy = owner.get();
    click(window, 5, 5, 5, 5);
    const bool called = guitest::pumpUntil([] { return Clicks::count > 0; }, 3000);
    // Reset before the assertion can leave the test; otherwise a click in a later test would
    // destroy a stale handle.
    Clicks::destroy = nullptr;
    ASSERT_TRUE(called);
    // The call-back has already destroyed this window, so the handle is given up and not destroyed
    // a second time.
    owner.release();
    EXPECT_FALSE(IsWindow(window));
    // Runs whatever messages are left, which must not reach for the destroyed movie.
    guitest::pumpUntil([] { return false; }, 100);
}

// Counts the timer messages of this thread, of any window or none, and the frames
// that the movie windows make (their layered content pushed).
struct TimerCount {
    static inline int count = 0;
    static LRESULT CALLBACK hook(int code, WPARAM wParam, LPARAM lParam) {
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        // The hook also sees messages that are merely peeked at; counting just the removed ones
        // counts each tick once.
        if (code == HC_ACTION && wParam == PM_REMOVE && msg->message == WM_TIMER) ++count;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
};

// Removes the hook at the end of the test, also when a failed ASSERT returns early.
struct HookOwner {
    HHOOK hook;
    ~HookOwner() { UnhookWindowsHookEx(hook); }
};

// The timer messages that TimerCount's hook counts while the messages of `ms` run.
int ticksIn(DWORD ms) {
    // Starts again from zero, so ticks from before the call do not count.
    TimerCount::count = 0;
    guitest::pumpUntil([] { return false; }, ms);
    return TimerCount::count;
}

// Changes visibility alone: position, size, stacking order and focus stay as they are.
void show(HWND window, bool visible = true) {
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | (visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

// No timer runs while nothing moves: a stage plays for a while after it starts and
// then rests; a dial's needle moves to a new load and stops there; a hidden movie
// never animates, and a change while it is hidden shows at once when it shows.
TEST_F(VidoraTest, AnimatesOnlyWhileSomethingMovesAndShows) {
    // Limited to this thread, where the tests create their windows and run their messages.
    const HookOwner hook{SetWindowsHookExW(WH_GETMESSAGE, TimerCount::hook, nullptr, GetCurrentThreadId())};

    HWND stage = shipped(L"motherboard001.swf");
    ASSERT_EQ(call(stage, L"externalCommand", L"playstress"), 1);
    // Two pictures taken 300 ms apart while hidden must be equal; the same picture later shows
    // that the stage moves once it is visible.
    const std::vector<uint32_t> still = picture(stage, 800, 600);
    EXPECT_EQ(ticksIn(300), 0) << "animated while hidden";
    EXPECT_EQ(picture(stage, 800, 600), still);
    show(stage);
    EXPECT_GT(ticksIn(500), 0) << "no animation while shown";
    EXPECT_NE(picture(stage, 800, 600), still) << "the picture did not move";
    // A busy machine draws slowly and ticks less often; the stage still comes to rest.
    const bool rests = guitest::pumpUntil(
        [&] {
            // Each try counts afresh over 400 ms. The outer wait ends at the first try without a
            // tick, or gives up after 30 seconds.
            TimerCount::count = 0;
            guitest::pumpUntil([] { return false; }, 400);
            return TimerCount::count == 0;
        },
        30000);
    EXPECT_TRUE(rests) << "the stage never rests";
    const std::vector<uint32_t> resting = picture(stage, 800, 600);
    EXPECT_EQ(ticksIn(300), 0);
    EXPECT_EQ(picture(stage, 800, 600), resting);
    // Hidden again, so that ticks counted from here on cannot come from the stage.
    show(stage, false);

    // Two dials share one timer; each needle stops at its load.
    HWND dials[2] = {shipped(L"clock_small.swf"), shipped(L"clock_small.swf")};
    std::vector<uint32_t> at88;
    for (HWND dial : dials) {
        show(dial);
        ASSERT_EQ(call(dial, L"doPercentage", L"88"), 1);
    }
    // Counted right after the loads were set, while the needles should still be on their way to
    // 88.
    const int both = ticksIn(250);
    EXPECT_GT(both, 0) << "the needles jumped";
    // Gives the needles time to arrive; the next 300 ms must then be free of ticks.
    guitest::pumpUntil([] { return false; }, 1500);
    EXPECT_EQ(ticksIn(300), 0) << "the needles never stopped";
    const std::vector<uint32_t> settled = picture(dials[0], 85, 85);
    EXPECT_EQ(picture(dials[1], 85, 85), settled);
    // The request still counts as run and returns 1, but with the needle already at 88 there is
    // nothing to animate.
    ASSERT_EQ(call(dials[0], L"doPercentage", L"88"), 1);
    EXPECT_EQ(ticksIn(200), 0) << "the same load set the needle moving";

    // Hidden: the new load is there at once, with no motion, when the dial shows again.
    show(dials[1], false);
    ASSERT_EQ(call(dials[1], L"doPercentage", L"10"), 1);
    show(dials[1]);
    EXPECT_EQ(ticksIn(200), 0) << "a change made while hidden moves";
    ASSERT_EQ(call(dials[0], L"doPercentage", L"10"), 1);
    guitest::pumpUntil([] { return false; }, 1500);
    // One dial took the load while hidden, the other moved there in view; both must end in the
    // same picture.
    EXPECT_EQ(picture(dials[1], 85, 85), picture(dials[0], 85, 85));
    EXPECT_NE(picture(dials[1], 85, 85), settled);

    // A button does not move by itself: no timer even while shown.
    HWND button = shipped(L"stop02.swf");
    // Shown on purpose: a hidden window has no timer anyway, so the count would say nothing.
    show(button);
    EXPECT_EQ(ticksIn(300), 0);
}

// How many fully opaque pixels of `picture` (the movie window's, width x height) the
// screen does not show at the window's place.
int unshownPixels(HWND window, const std::vector<uint32_t>& picture, int width, int height) {
    RECT at{};
    // The window's place in screen coordinates, from which the screen is copied below.
    GetWindowRect(window, &at);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    vcl::unique_hdc dc(CreateCompatibleDC(nullptr));
    vcl::unique_hbitmap shot(CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // The callers expect 0, so -1 fails their check instead of passing for a perfect match.
    if (!shot) return -1;
    {
        vcl::unique_select_object select(dc.get(), shot.get());
        vcl::unique_hdc_window screen(nullptr);
        BitBlt(dc.get(), 0, 0, width, height, screen.get(), at.left, at.top, SRCCOPY);
        GdiFlush();
    }
    const auto* screenPixels = static_cast<const uint32_t*>(bits);
    int unshown = 0;
    // Only pixels with alpha 0xFF are compared, since others mix with what lies below, and the
    // untouched fill has alpha 0. The top byte is masked off because the screen copy carries no
    // usable alpha: 0xFF123456 matches 0x00123456.
    for (size_t i = 0; i < picture.size(); ++i)
        if (picture[i] >> 24 == 0xFF) unshown += (screenPixels[i] & 0xFFFFFF) != (picture[i] & 0xFFFFFF);
    return unshown;
}

// A needle's move of a point or so is made at once, with no frames between; a load
// that comes back looks as when it was first drawn.
TEST_F(VidoraTest, AShortMoveIsMadeAtOnceAndALoadThatComesBackLooksTheSame) {
    const HookOwner hook{SetWindowsHookExW(WH_GETMESSAGE, TimerCount::hook, nullptr, GetCurrentThreadId())};
    HWND moved = shipped(L"clock_small.swf");
    HWND direct = shipped(L"clock_small.swf");
    // Placed 200 pixels from the left, away from the other dial, so that neither covers the other
    // when the screen is read.
    SetWindowPos(direct, nullptr, 200, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    show(moved);
    show(direct);
    ASSERT_EQ(call(moved, L"doPercentage", L"50"), 1);
    guitest::pumpUntil([] { return false; }, 1500);
    // The needle must be at rest first, or ticks left from the way to 50 would be counted as the
    // move to 51.
    ASSERT_EQ(ticksIn(300), 0) << "the needle never stopped";

    ASSERT_EQ(call(moved, L"doPercentage", L"51"), 1);
    EXPECT_EQ(ticksIn(200), 0) << "a move of one point animated";
    // No tick was seen, so this makes sure the needle did move and that the new picture was really
    // put on the screen.
    EXPECT_EQ(unshownPixels(moved, picture(moved, 85, 85), 85, 85), 0) << "the move is not on the screen";
    // This dial goes to 51 without stopping at 50, so its picture does not depend on the short
    // move.
    ASSERT_EQ(call(direct, L"doPercentage", L"51"), 1);
    guitest::pumpUntil([] { return false; }, 1500);
    const std::vector<uint32_t> at51 = picture(direct, 85, 85);
    EXPECT_EQ(picture(moved, 85, 85), at51);

    // Away and back: from here on the cover of 51 is a kept one.
    for (const wchar_t* load : {L"90", L"51"}) {
        // Goes to 90 and then back to 51, with time to come to rest after each.
        ASSERT_EQ(call(moved, L"doPercentage", load), 1);
        guitest::pumpUntil([] { return false; }, 1500);
    }
    EXPECT_EQ(picture(moved, 85, 85), at51);
    ASSERT_EQ(call(moved, L"doPercentage", L"90"), 1);
    guitest::pumpUntil([] { return false; }, 1500);
    const std::vector<uint32_t> at90 = picture(moved, 85, 85);
    // Without this difference, the equal pictures at 51 could also come from a dial that does not
    // change at all.
    EXPECT_NE(at90, at51);
    EXPECT_EQ(unshownPixels(moved, at90, 85, 85), 0) << "the screen does not show the needle at rest";
}

}  // namespace

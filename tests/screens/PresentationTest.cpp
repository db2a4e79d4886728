// The presentation's forms on the simulated board, at the screen's size (1280 x 1024,
// 1920 x 1080, 1024 x 768 or 800 x 600): windows, owners, styles and places; the
// movies' places and the requests they are sent; the stress test's captions; the
// status line's texts and pictures; the backdrop shown again while it is open; the
// close of the backdrop's family; the screen update lock.
#include "firmware/ItemCatalog.h"
#include "firmware/Items.h"
#include "screens/GuiBackground.h"
#include "screens/GuiClock.h"
#include "screens/GuiComplete.h"
#include "screens/GuiCounter.h"
#include "screens/GuiMaster.h"
#include "screens/GuiSlave.h"
#include "screens/GuiStop.h"
#include "screens/Logo.h"
#include "screens/PngReader.h"
#include "screens/ProgressForms.h"
#include "screens/SkinDraw.h"
#include "screens/StatusLine.h"
#include "screens/Translate.h"
#include "support/BoardFixture.h"
#include "support/GuiTest.h"
#include "vcl/GdiplusSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Found by argument lookup: POINT lives in the global namespace.
bool operator==(POINT a, POINT b) {
    return a.x == b.x && a.y == b.y;
}
std::ostream& operator<<(std::ostream& out, POINT p) {
    return out << "(" << p.x << ", " << p.y << ")";
}

namespace {

// Places worked out by hand from the screen's size.
struct Layout {
    int width, height;
    POINT stage;                         // ((W - 800) / 2, -40 - yoff)
    POINT voltage, bclk, ratio, mhz;     // (W - 800) / 2, b2 + 10, b2 + 153, b2 + 88
    POINT memory, cpu0, cpu5, progress;  // b + 130, b + 340 (+ 83, + 78), b + 120
    POINT stop;                          // (W - 140, H - 40)
    POINT clock;                         // (W - 260, 10)
    const char* logo;
    POINT panel;   // the completion panel (460 x 240): ((W - 460) / 2, (H - 240) / 2)
    int captionY;  // the stress test's first captions: 450 under 800 pixels high, else 500
};

const Layout kLayouts[] = {
    // b = (1280 - 560) / 2 - 120 = 240, b2 = (1280 - 350) / 2 - 220 = 245, yoff 0
    {1280,
     1024,
     {240, -40},
     {240, 500},
     {255, 410},
     {398, 410},
     {333, 480},
     {370, 530},
     {580, 530},
     {663, 608},
     {360, 720},
     {1140, 984},
     {1020, 10},
     "\\logo01.png",
     {410, 392},
     500},
    // b = 680 - 120 = 560, b2 = 785 - 220 = 565, yoff 0
    {1920,
     1080,
     {560, -40},
     {560, 500},
     {575, 410},
     {718, 410},
     {653, 480},
     {690, 530},
     {900, 530},
     {983, 608},
     {680, 720},
     {1780, 1040},
     {1660, 10},
     "\\logo03.png",
     {730, 420},
     500},
    // Under 800 high: yoff 50. b = (1024 - 560) / 2 - 120 = 112, b2 = 337 - 220 = 117
    {1024,
     768,
     {112, -90},
     {112, 450},
     {127, 360},
     {270, 360},
     {205, 430},
     {242, 480},
     {452, 480},
     {535, 558},
     {232, 670},
     {884, 728},
     {764, 10},
     "\\logo01.png",
     {282, 264},
     450},
    // b = 120 - 120 = 0, b2 = 225 - 220 = 5, yoff 50; the progress bar stands below the screen
    {800,
     600,
     {0, -90},
     {0, 450},
     {15, 360},
     {158, 360},
     {93, 430},
     {130, 480},
     {340, 480},
     {423, 558},
     {120, 670},
     {660, 560},
     {540, 10},
     "\\logo01.png",
     {170, 180},
     450},
};

// The layout of this screen, which is the one tests/support/at-screen asked for.
const Layout& layout() {
    int width = 0, height = 0;
    getScreenSize(&width, &height);
    if (const char* asked = std::getenv("PELLAM_SCREEN")) {
        EXPECT_EQ(asked, std::to_string(width) + "x" + std::to_string(height));
    }
    for (const Layout& l : kLayouts)
        if (l.width == width && l.height == height) return l;
    throw std::runtime_error("no layout for this screen");
}

POINT topLeft(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return {r.left, r.top};
}

SIZE size(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return {r.right - r.left, r.bottom - r.top};
}

std::string className(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

int stopRuns = 0;
int completions = 0;

class Presentation : public testing::Test {
protected:
    static void SetUpTestSuite() {
        gdiplus_ = new vcl::GdiplusSession();
        board_ = new testsupport::BoardFixture();
        board_->reset();
        ASSERT_TRUE(board_->openDevice());
        board_->setOptions({{ITEM_BCLK, 46}, {ITEM_CPU_RATIO, 20}, {ITEM_VOLTAGE_4, 10}});
        for (uint32_t item : {ITEM_BCLK, ITEM_CPU_RATIO, ITEM_VCORE, ITEM_VOLTAGE_2, ITEM_VOLTAGE_4})
            cacheItemText(item);
        presentationHost.countdownMs = [] { return 15000u; };
        presentationHost.testSeconds = [] { return 30; };
        presentationHost.stopRun = [] { ++stopRuns; };
        presentationHost.completed = [] { ++completions; };
        presentationHost.cpuCount = [] { return 9; };
        presentationHost.defaultBclk = [] { return 33; };
        presentationHost.startBclk = [] { return 33; };
        presentationHost.defaultVoltageText = [](int index) { return AnsiString().sprintf("1.%d50", index); };
        Application->CreateForm(&main_);  // the control window's place: the main form
        createProgressForms();
    }

    inline static vcl::GdiplusSession* gdiplus_ = nullptr;
    inline static testsupport::BoardFixture* board_ = nullptr;
    inline static TForm* main_ = nullptr;
};

// Class, owner, popup style, layered flags: as each window's table row says.
TEST_F(Presentation, WindowsHaveTheirClassesOwnersAndFlags) {
    struct Row {
        TForm* form;
        const char* cls;
        TForm* owner;  // null: the application's window
        bool transparent;
    };
    const Row rows[] = {
        {frmGuiBackground, "TfrmGuiBackground", nullptr, false},
        {frmGuiMaster, "TfrmGuiMaster", frmGuiBackground, true},
        {frmLogo, "TfrmLogo", frmGuiBackground, true},
        {frmGuiSlave, "TfrmGuiSlave", frmGuiBackground, true},
        {frmGuiClock, "TfrmGuiClock", frmGuiBackground, true},
        {frmGuiStop, "TfrmGuiStop", frmGuiBackground, true},
        {frmGuiCounter, "TfrmGuiCounter", frmGuiBackground, true},
        {frmGuiComplete, "TfrmGuiComplete", main_, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cls);
        const HWND window = r.form->Handle();
        EXPECT_EQ(className(window), r.cls);
        EXPECT_EQ(GetWindow(window, GW_OWNER), r.owner ? r.owner->Handle() : Application->Handle());
        const LONG style = GetWindowLongA(window, GWL_STYLE);
        const LONG exStyle = GetWindowLongA(window, GWL_EXSTYLE);
        EXPECT_NE(style & WS_POPUP, 0) << "borderless: a popup";
        EXPECT_EQ(style & WS_CAPTION, 0) << "no border";
        EXPECT_NE(exStyle & WS_EX_LAYERED, 0) << "every one is layered";
        EXPECT_EQ((exStyle & WS_EX_TRANSPARENT) != 0, r.transparent);
    }
}

TEST_F(Presentation, WindowsStandWhereTheScreenSizePutsThem) {
    const Layout& l = layout();
    for (TForm* f : {static_cast<TForm*>(frmGuiBackground), static_cast<TForm*>(frmGuiSlave),
                     static_cast<TForm*>(frmGuiCounter)}) {
        SCOPED_TRACE(f->Name().str());
        EXPECT_EQ(topLeft(f->Handle()), POINT({0, 0}));
        EXPECT_EQ(size(f->Handle()).cx, l.width);
        EXPECT_EQ(size(f->Handle()).cy, l.height);
    }
    EXPECT_EQ(topLeft(frmGuiClock->Handle()), l.clock);
    EXPECT_EQ(size(frmGuiClock->Handle()).cx, 250);
    EXPECT_EQ(size(frmGuiClock->Handle()).cy, 43);
    EXPECT_EQ(topLeft(frmLogo->Handle()), POINT({10, 10}));
    EXPECT_STREQ(TfrmLogo::logoPicture(l.width), l.logo);
    EXPECT_GT(frmLogo->Width(), 0) << "the logo picture was read";
}

TEST_F(Presentation, LogoFollowsTheScreenWidth) {
    const struct {
        int width;
        const char* picture;
    } cases[] = {{1280, "\\logo01.png"}, {1281, "\\logo02.png"}, {1440, "\\logo02.png"}, {1441, "\\logo03.png"}};
    for (const auto& c : cases) EXPECT_STREQ(TfrmLogo::logoPicture(c.width), c.picture) << c.width;
}

// Every movie window: the class "MyOleControl", owned by its form, at its place.
TEST_F(Presentation, MoviesStandAtTheirPlacesForEachStage) {
    const Layout& l = layout();
    const auto at = [](TTransFlash* movie) { return topLeft(movie->MovieWindow()); };
    frmGuiMaster->playStep(3);
    EXPECT_EQ(at(frmGuiMaster->movie), l.stage);
    EXPECT_EQ(size(frmGuiMaster->movie->MovieWindow()).cx, 800);
    EXPECT_EQ(className(frmGuiMaster->movie->MovieWindow()), "MyOleControl");
    EXPECT_EQ(GetWindow(frmGuiMaster->movie->MovieWindow(), GW_OWNER), frmGuiMaster->Handle());

    TfrmGuiSlave& s = *frmGuiSlave;
    s.showVoltage(0);
    EXPECT_EQ(at(s.movies[TfrmGuiSlave::kVoltageSlot]), l.voltage);
    EXPECT_TRUE(s.movies[TfrmGuiSlave::kVoltageSlot]->Visible());
    EXPECT_FALSE(s.memoryDial->Visible());
    s.showCpuFrequency();
    EXPECT_EQ(at(s.movies[TfrmGuiSlave::kBclkSlot]), l.bclk);
    EXPECT_EQ(at(s.movies[TfrmGuiSlave::kRatioSlot]), l.ratio);
    EXPECT_EQ(at(s.movies[TfrmGuiSlave::kMhzSlot]), l.mhz);
    EXPECT_FALSE(s.movies[TfrmGuiSlave::kVoltageSlot]->Visible());
    s.showStressTest(0);
    EXPECT_EQ(at(s.memoryDial), l.memory);
    EXPECT_EQ(at(s.movies[0]), l.cpu0);
    EXPECT_EQ(at(s.movies[5]), l.cpu5);
    EXPECT_EQ(at(s.movies[TfrmGuiSlave::kProgressSlot]), l.progress);
    EXPECT_TRUE(s.movies[7]->Visible()) << "nine load entries: eight dials";
    EXPECT_TRUE(s.memoryDial->Visible());
    s.showMovies(0xFF, false);

    frmGuiStop->FormShow(frmGuiStop);
    EXPECT_EQ(at(frmGuiStop->stopButton), l.stop);
    frmGuiStop->stopButton->SetVisible(false);
}

// The stress test's screen: its three captions over the dials, 450 or 500 pixels
// down, and nothing else.
TEST_F(Presentation, StressTestCaptionsStandAboveTheDials) {
    const Layout& l = layout();
    const int b = l.memory.x - 130;
    frmGuiSlave->showStressTest(0);
    frmGuiSlave->showMovies(TfrmGuiSlave::kUsageGroup, false);
    TImage expected(nullptr);
    clearImage(&expected, l.width, l.height);
    drawText(&expected, b + 135, l.captionY, translateStr("Physical Memory"), 0xFF00FFFF, 14);
    drawText(&expected, b + 345, l.captionY, translateStr("CPU Usage"), 0xFF00FFFF, 14);
    drawText(&expected, b + 125, l.captionY + 190, translateStr("Stability Test"), 0xFFFFFF00, 14);
    TBitmap* want = expected.Picture()->Bitmap();
    TBitmap* got = frmGuiSlave->BackgroundStressTest->Picture()->Bitmap();
    ASSERT_EQ(got->Width(), l.width);
    ASSERT_EQ(got->Height(), l.height);
    int drawn = 0;
    for (int y = 0; y < l.height; ++y) {
        const auto* wantRow = static_cast<const uint32_t*>(want->ScanLine(y));
        const auto* gotRow = static_cast<const uint32_t*>(got->ScanLine(y));
        for (int x = 0; x < l.width; ++x) {
            ASSERT_EQ(gotRow[x], wantRow[x]) << x << ", " << y;
            drawn += wantRow[x] != 0;
        }
    }
    EXPECT_GT(drawn, 300) << "the captions were drawn";
}

// Each invoke request the movie library receives, with the movie it went to.
class RequestRecorder {
public:
    RequestRecorder() : library_(const_cast<FlashLibrary&>(loadFlashLibrary())), forward_(library_.callFunction) {
        current_ = this;
        library_.callFunction = record;
    }
    ~RequestRecorder() {
        library_.callFunction = forward_;
        current_ = nullptr;
    }
    RequestRecorder(const RequestRecorder&) = delete;
    RequestRecorder& operator=(const RequestRecorder&) = delete;

    // The requests since the last take.
    std::vector<std::pair<HWND, std::wstring>> take() { return std::move(requests_); }

private:
    static int __cdecl record(HWND movie, FlashRequest request) {
        current_->requests_.emplace_back(movie, request.request);
        return current_->forward_(movie, request);
    }

    inline static RequestRecorder* current_ = nullptr;
    FlashLibrary& library_;
    FlashCallFunctionProc forward_;
    std::vector<std::pair<HWND, std::wstring>> requests_;
};

using Requests = std::vector<std::pair<HWND, std::wstring>>;

std::pair<HWND, std::wstring> request(TTransFlash* movie, const wchar_t* name, const std::wstring& argument) {
    return {movie->MovieWindow(), flashInvokeRequest(name, argument)};
}

std::wstring wide(const AnsiString& text) {
    return std::wstring(text.str().begin(), text.str().end());
}

// The requests a hidden usage group sends: every dial and the progress bar back to 0.
Requests resetRequests(TfrmGuiSlave& s) {
    Requests out = {request(s.memoryDial, L"doPercentage", L"0")};
    for (int i = 0; i < 8; ++i) out.push_back(request(s.movies[i], L"doPercentage", L"0"));
    out.push_back(request(s.movies[TfrmGuiSlave::kProgressSlot], L"doPercentage", L"0"));
    return out;
}

Requests joined(Requests first, const Requests& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// One update of each kind, and the requests the movies receive for it: the voltage
// panel's lines, next lines and commands, the three numbers, the dials' percentages.
TEST_F(Presentation, DialsWindowSendsEachUpdatesRequests) {
    TfrmGuiSlave& s = *frmGuiSlave;
    TTransFlash* panel = s.movies[TfrmGuiSlave::kVoltageSlot];
    const AnsiString core = itemOptionText(ITEM_VCORE), vtt = itemOptionText(ITEM_VOLTAGE_4),
                     dram = itemOptionText(ITEM_VOLTAGE_2);
    ASSERT_TRUE(core != vtt && vtt != dram && dram != core) << "three texts that tell the lines apart";
    RequestRecorder recorder;

    s.showVoltage(1);
    EXPECT_EQ(recorder.take(),
              joined(resetRequests(s), {request(panel, L"line1", L"1.050"), request(panel, L"line2", L"1.350"),
                                        request(panel, L"line3", L"1.150"), request(panel, L"externalCmd", L"in")}));
    s.showVoltage(2);
    EXPECT_EQ(
        recorder.take(),
        joined(resetRequests(s), {request(panel, L"nextline1", wide(core)), request(panel, L"nextline2", wide(vtt)),
                                  request(panel, L"nextline3", wide(dram)), request(panel, L"externalCmd", L"inout")}));
    s.showVoltage(3);
    EXPECT_EQ(recorder.take(), joined(resetRequests(s), {request(panel, L"externalCmd", L"out")}));

    // 146 MHz x 27.
    s.showCpuFrequency();
    EXPECT_EQ(recorder.take(),
              joined(resetRequests(s), {request(s.movies[TfrmGuiSlave::kBclkSlot], L"set2Digit", L"146"),
                                        request(s.movies[TfrmGuiSlave::kRatioSlot], L"set2Digit", L"27"),
                                        request(s.movies[TfrmGuiSlave::kMhzSlot], L"set2Digit", L"3942")}));

    s.showStressTest(0);
    EXPECT_EQ(recorder.take(), Requests({request(s.movies[TfrmGuiSlave::kProgressSlot], L"doPercentage", L"1")}));
    // Nine load entries: eight dials; the last entry has none.
    const float loads[9] = {99.9f, 0.5f, 12.0f, 30.7f, 45.0f, 50.5f, 66.6f, 100.0f, 77.0f};
    s.showUsage(42, loads, 9);
    const wchar_t* const shown[8] = {L"99", L"0", L"12", L"30", L"45", L"50", L"66", L"100"};
    Requests usage = {request(s.memoryDial, L"doPercentage", L"42")};
    for (int i = 0; i < 8; ++i) usage.push_back(request(s.movies[i], L"doPercentage", shown[i]));
    EXPECT_EQ(recorder.take(), usage);
    s.showMovies(0xFF, false);
}

// Shows the presentation again from inside its modal loop, as a worker's update does,
// and closes it.
struct ShowAgain {
    explicit ShowAgain(int mode) : mode(mode) {
        timer.SetInterval(300);
        timer.OnTimer = Bind(this, &ShowAgain::tick);
    }
    void tick(TObject*) {
        timer.SetEnabled(false);
        // Mode 1 must show these again; mode 2 must leave them as they are.
        if (mode == TfrmGuiBackground::kTuningScreens) {
            frmGuiSlave->Hide();
            frmGuiClock->Hide();
        }
        recorder.take();
        frmGuiBackground->showGui(mode);  // a second modal loop would not return here
        stillShown = frmGuiBackground->shown;
        for (TForm* f : {static_cast<TForm*>(frmGuiMaster), static_cast<TForm*>(frmGuiSlave),
                         static_cast<TForm*>(frmGuiClock), static_cast<TForm*>(frmGuiCounter)})
            if (IsWindowVisible(f->Handle())) visible.push_back(f->Name().str());
        requests = recorder.take();
        frmGuiStop->Close();
    }
    int mode;
    TTimer timer{nullptr};
    RequestRecorder recorder;
    bool stillShown = false;
    std::vector<std::string> visible;
    Requests requests;
};

// showGui while the presentation is open runs its show step again, in the mode it
// brings, without a second modal loop: mode 1 starts the voltage stage again and
// shows the tuning windows; mode 2 starts the countdown over them.
TEST_F(Presentation, ShowGuiWhileOpenRunsTheShowStepAgain) {
    const struct {
        int mode;
        std::vector<std::string> visible;
        Requests requests;
    } cases[] = {
        {TfrmGuiBackground::kTuningScreens,
         {"frmGuiMaster", "frmGuiSlave", "frmGuiClock"},
         {request(frmGuiMaster->movie, L"externalCommand", L"playvoltage")}},
        {TfrmGuiBackground::kCountdownScreen, {"frmGuiMaster", "frmGuiSlave", "frmGuiClock", "frmGuiCounter"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ShowAgain again(c.mode);
        frmGuiBackground->showGui(TfrmGuiBackground::kTuningScreens);
        EXPECT_TRUE(again.stillShown);
        EXPECT_EQ(again.visible, c.visible);
        EXPECT_EQ(again.requests, c.requests) << "the voltage stage started again in mode 1 only";
        EXPECT_FALSE(frmGuiBackground->shown);
    }
}

// The stress test's captions and dials stay up from one second to the next; after
// another stage took the window they come back with the next stress-test update.
TEST_F(Presentation, StressTestCaptionsComeBackAfterAnotherStage) {
    const Layout& l = layout();
    TfrmGuiSlave& s = *frmGuiSlave;
    const SIZE screen{l.width, l.height};
    s.showStressTest(0);
    s.showStressTest(1);
    EXPECT_EQ(size(s.Handle()).cx, screen.cx);
    EXPECT_EQ(size(s.Handle()).cy, screen.cy);
    s.showVoltage(0);
    EXPECT_EQ(size(s.Handle()).cx, 400);
    EXPECT_FALSE(s.memoryDial->Visible());
    s.showStressTest(2);
    EXPECT_EQ(size(s.Handle()).cx, screen.cx);
    EXPECT_EQ(size(s.Handle()).cy, screen.cy);
    EXPECT_TRUE(s.memoryDial->Visible());
    EXPECT_EQ(topLeft(s.memoryDial->MovieWindow()), l.memory);
    EXPECT_FALSE(s.movies[TfrmGuiSlave::kVoltageSlot]->Visible());
    s.showMovies(0xFF, false);
    s.showStressTest(3);
    EXPECT_TRUE(s.memoryDial->Visible()) << "hidden by the close, shown by the next update";
    s.showMovies(0xFF, false);
}

// From one second of the test to the next the dials stand where the first update put
// them; a new screen size has the next update place them anew.
TEST_F(Presentation, StressTestPlacesItsDialsOnceAndAgainAfterADisplayChange) {
    const Layout& l = layout();
    TfrmGuiSlave& s = *frmGuiSlave;
    s.showStressTest(0);
    HWND dial = s.memoryDial->MovieWindow();
    ASSERT_EQ(topLeft(dial), l.memory);
    SetWindowPos(dial, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    s.showStressTest(1);
    EXPECT_EQ(topLeft(dial), POINT({5, 5})) << "placed again within the test";
    SendMessageA(s.Handle(), WM_DISPLAYCHANGE, 32, MAKELPARAM(l.width, l.height));
    s.showStressTest(2);
    EXPECT_EQ(topLeft(dial), l.memory) << "not placed anew after the display changed";
    EXPECT_EQ(size(s.Handle()).cx, l.width);
    s.showMovies(0xFF, false);
}

TEST_F(Presentation, CpuDialsOneFewerThanTheLoadEntriesAtMostEight) {
    const int cases[][2] = {{1, 0}, {2, 1}, {5, 4}, {9, 8}, {12, 8}, {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(TfrmGuiSlave::cpuDialCount(c[0]), c[1]) << c[0];
}

TEST(StatusTexts, PatternsRoundingAndTheIncrease) {
    const struct {
        float bclk, ratio, defaultBclk;
        const char* pattern;
        const char *bclkText, *ratioText, *mhzText, *percentText;
    } cases[] = {
        {133, 20, 133, "0", "133", "20", "2660", "0"},
        {133, 20, 133, "00", "133", "20", "2660", "00"},
        {146, 20, 133, "0", "146", "20", "2920", "10"},  // 9.77
        {143, 20, 133, "0", "143", "20", "2860", "8"},   // 7.52
        {143, 20, 133, "00", "143", "20", "2860", "08"},
        {133, 9, 137.5f, "00", "133", "09", "1197", "-03"},  // -3.27
        {512, 20, 133, "0", "512", "20", "10240", "285"},
        {140, 20, 0, "00", "140", "20", "2800", "00"},  // no default: no increase
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bclk);
        const StatusTexts t = statusTexts(c.bclk, c.ratio, c.defaultBclk, c.pattern);
        EXPECT_EQ(t.bclk.str(), c.bclkText);
        EXPECT_EQ(t.ratio.str(), c.ratioText);
        EXPECT_EQ(t.mhz.str(), c.mhzText);
        EXPECT_EQ(t.percent.str(), c.percentText);
    }
    EXPECT_EQ(digitPicture("\\status\\02\\", '7').str(), "\\status\\02\\07.png");
}

// The 32-bit pixel at (x, y), alpha included.
uint32_t pixel(TBitmap* bitmap, int x, int y) {
    return static_cast<const uint32_t*>(bitmap->ScanLine(y))[x];
}

// The countdown's seconds: two digits at least, side by side from the strip's left
// edge, cut at its 90 pixels; the strip stands at ((W - 105) / 2, 450).
TEST_F(Presentation, CountdownDrawsItsDigitsSideBySide) {
    const Layout& l = layout();
    const struct {
        int seconds;
        const char* digits;
    } cases[] = {{7, "07"}, {60, "60"}, {0, "00"}, {-3, "00"}, {123, "123"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        frmGuiCounter->showCounter(c.seconds);
        TBitmap* strip = frmGuiCounter->imgCounter->Picture()->Bitmap();
        ASSERT_EQ(strip->Width(), 90);
        ASSERT_EQ(strip->Height(), 46);
        int x0 = 0;
        int checked = 0;
        for (const char* d = c.digits; *d; ++d) {
            TBitmap digit;
            LoadPNG(&digit, AnsiString("\\Frenquency\\size01\\0") + std::string(1, *d).c_str() + ".png");
            ASSERT_GT(digit.Width(), 0);
            for (int y = 0; y < digit.Height() && y < 46; ++y)
                for (int x = 0; x < digit.Width() && x0 + x < 90; ++x, ++checked)
                    ASSERT_EQ(pixel(strip, x0 + x, y), pixel(&digit, x, y)) << *d << " at " << x0 + x << ", " << y;
            x0 += digit.Width();
        }
        EXPECT_GT(checked, 0);
        TBitmap* screen = frmGuiCounter->Background->Picture()->Bitmap();
        const int left = (l.width - 105) / 2;
        for (int y = 0; y < 46; ++y)
            for (int x = 0; x < 90; ++x) ASSERT_EQ(pixel(screen, left + x, 450 + y), pixel(strip, x, y));
    }
}

// A picture of the status line and its top-left corner from the line's origin.
struct Placed {
    const char* name;
    int x, y;
};

// "146", "27", "3942" and "10": each digit after the first of its run 3 pixels left
// of the pen, 2 pixels before the "x", 4 pixels back for the "%" (digits 16, 16 and 14
// wide, "x" 12, "MHz" 30, the arrow 12).
const std::vector<Placed> kStatus146 = {
    {"\\status\\01\\01.png", 0, 0},   {"\\status\\01\\04.png", 13, 0},   {"\\status\\01\\06.png", 26, 0},
    {"\\status\\01\\x.png", 44, 1},   {"\\status\\01\\02.png", 56, 0},   {"\\status\\01\\07.png", 69, 0},
    {"\\status\\02\\03.png", 0, 20},  {"\\status\\02\\09.png", 13, 20},  {"\\status\\02\\04.png", 26, 20},
    {"\\status\\02\\02.png", 39, 20}, {"\\status\\02\\mhz.png", 55, 22}, {"\\status\\03\\up_pic.png", 85, 4},
    {"\\status\\03\\01.png", 97, 8},  {"\\status\\03\\00.png", 108, 8},  {"\\status\\03\\percent.png", 118, 10},
};

// The same over a default of 150 MHz: -2.67 % is "-03", drawn without its sign, the
// skipped "-" counting as character 0: the first digit stands 3 pixels left of the
// arrow's end.
const std::vector<Placed> kStatus146Down = [] {
    std::vector<Placed> placed(kStatus146.begin(), kStatus146.end() - 3);
    placed.push_back({"\\status\\03\\00.png", 94, 8});
    placed.push_back({"\\status\\03\\03.png", 105, 8});
    placed.push_back({"\\status\\03\\percent.png", 115, 10});
    return placed;
}();

// Every opaque pixel of each picture that no later picture covers stands in `image`
// at the picture's place from (x0, y0); with `rest`, every pixel outside all of them
// is 0.
void expectStatusLine(TBitmap* image, int x0, int y0, bool rest, const std::vector<Placed>& line = kStatus146) {
    std::vector<RECT> rects;
    std::vector<std::unique_ptr<TBitmap>> pictures;
    for (const Placed& p : line) {
        pictures.push_back(std::make_unique<TBitmap>());
        LoadPNG(pictures.back().get(), p.name);
        ASSERT_GT(pictures.back()->Width(), 0) << p.name;
        rects.push_back(
            {x0 + p.x, y0 + p.y, x0 + p.x + pictures.back()->Width(), y0 + p.y + pictures.back()->Height()});
    }
    for (size_t i = 0; i < rects.size(); ++i) {
        int checked = 0;
        for (int y = rects[i].top; y < rects[i].bottom; ++y)
            for (int x = rects[i].left; x < rects[i].right; ++x) {
                const uint32_t want = pixel(pictures[i].get(), x - rects[i].left, y - rects[i].top);
                bool covered = want >> 24 != 0xFF;
                for (size_t j = i + 1; j < rects.size() && !covered; ++j) covered = PtInRect(&rects[j], {x, y});
                if (covered) continue;
                ++checked;
                ASSERT_EQ(pixel(image, x, y), want) << line[i].name << " at " << x << ", " << y;
            }
        EXPECT_GT(checked, 0) << line[i].name;
    }
    if (!rest) return;
    for (int y = 0; y < image->Height(); ++y)
        for (int x = 0; x < image->Width(); ++x) {
            bool inside = false;
            for (const RECT& r : rects) inside = inside || PtInRect(&r, {x, y});
            if (!inside) {
                ASSERT_EQ(pixel(image, x, y), 0u) << x << ", " << y;
            }
        }
}

TEST_F(Presentation, StatusLineDrawsItsPicturesInARow) {
    TImage image(nullptr);
    clearImage(&image, 140, 50);
    drawStatusLine(&image, 5, 3, statusTexts(146, 27, 133, "00"));
    expectStatusLine(image.Picture()->Bitmap(), 5, 3, true);
}

// A picture of the status line where a layout puts it; `digit` is 0 but for digits.
struct PlacedPicture {
    AnsiString name;
    char digit;
    RECT rect;
};

// Every picture of the status line, in the order drawn, in either layout: on the panel
// digit i of a run stands `overlap` x i left of the pen, which moves by whole widths;
// on the screens each digit after the first of its run moves the pen 3 back.
std::vector<PlacedPicture> statusPictures(const StatusTexts& t, bool panel, int x0, int y0) {
    std::vector<PlacedPicture> placed;
    int pen = x0;
    const auto put = [&](const AnsiString& name, char digit, int x, int y) {
        TBitmap picture;
        LoadPNG(&picture, name);
        placed.push_back({name, digit, {x, y, x + picture.Width(), y + picture.Height()}});
        return picture.Width();
    };
    const auto run = [&](const char* folder, const AnsiString& text, int overlap, int y) {
        for (int i = 0; i < text.Length(); ++i) {
            const char c = text.c_str()[i];
            if (!isDigit(c)) continue;
            if (!panel && i > 0) pen -= 3;
            const AnsiString name = digitPicture(folder, c);
            pen += put(name, c, panel ? pen - overlap * i : pen, y);
        }
    };
    const auto bottom = [&](const AnsiString& name) {
        TBitmap picture;
        LoadPNG(&picture, name);
        return 43 - picture.Height();
    };
    const AnsiString x = "\\status\\01\\x.png", mhz = "\\status\\02\\mhz.png", arrow = "\\status\\03\\up_pic.png",
                     percent = "\\status\\03\\percent.png";
    run("\\status\\01\\", t.bclk, 3, y0);
    pen += panel ? -4 : 2;
    pen += put(x, 0, pen, y0 + 1);
    run("\\status\\01\\", t.ratio, 3, y0);
    pen = x0;
    run("\\status\\02\\", t.mhz, 2, y0 + 20);
    pen += put(mhz, 0, panel ? pen - 5 : pen, panel ? bottom(mhz) : y0 + 22);
    pen += put(arrow, 0, pen, panel ? bottom(arrow) : y0 + 4);
    run("\\status\\03\\", t.percent, 5, panel ? bottom("\\status\\03\\00.png") : y0 + 8);
    if (!panel) pen -= 4;
    put(percent, 0, panel ? pen - 1 : pen, panel ? bottom(percent) : y0 + 10);
    return placed;
}

// How far the cell of picture `k` in `image` is from reading as `picture`, in pixels of
// full ink (alpha): where no later picture lies over the cell, the difference between
// the two; where one does, all ink of `picture` there, which the later one hides or
// muddles. The part of the cell outside the image is left out.
double inkDistance(TBitmap* image, const std::vector<PlacedPicture>& placed, size_t k, TBitmap* picture) {
    const RECT& cell = placed[k].rect;
    double sum = 0;
    for (int y = cell.top; y < cell.bottom && y < image->Height(); ++y)
        for (int x = cell.left; x < cell.right && x < image->Width(); ++x) {
            const int want = static_cast<int>(pixel(picture, x - cell.left, y - cell.top) >> 24);
            bool covered = false;
            for (size_t j = k + 1; j < placed.size() && !covered; ++j) covered = PtInRect(&placed[j].rect, {x, y});
            sum += covered ? want : std::abs(static_cast<int>(pixel(image, x, y) >> 24) - want);
        }
    return sum / 255;
}

// Reads every digit of the status line back from `image`: of the ten pictures of its
// folder, its own reads best, ten times better than any other, and every other is a
// stroke's worth of ink away at least (6 pixels).
void expectDigitsRead(TBitmap* image, const std::vector<PlacedPicture>& placed) {
    int read = 0;
    for (size_t k = 0; k < placed.size(); ++k) {
        if (!placed[k].digit) continue;
        ++read;
        const AnsiString folder = placed[k].name.SubString(1, placed[k].name.Length() - 6);  // without "07.png"
        double own = 0, nearest = 1e9;
        char nearestDigit = '?';
        for (char d = '0'; d <= '9'; ++d) {
            TBitmap picture;
            LoadPNG(&picture, digitPicture(folder.c_str(), d));
            ASSERT_GT(picture.Width(), 0) << digitPicture(folder.c_str(), d).str();
            const double distance = inkDistance(image, placed, k, &picture);
            if (d == placed[k].digit)
                own = distance;
            else if (distance < nearest)
                nearest = distance, nearestDigit = d;
        }
        SCOPED_TRACE(placed[k].name.str() + " at " + std::to_string(placed[k].rect.left) + ", " +
                     std::to_string(placed[k].rect.top) + ", nearest other " + nearestDigit);
        EXPECT_LE(own * 10, nearest) << "own " << own << ", nearest other " << nearest;
        EXPECT_GE(nearest, 6.0);
    }
    EXPECT_GT(read, 0);
}

// Values whose digits, together, hold all ten in each of the three folders, with one
// and two percent digits and a negative increase (over a default of 133 MHz).
const float kReadValues[][2] = {{146, 27}, {165, 48}, {222, 35}, {237, 19}, {247, 26},
                                {136, 20}, {129, 30}, {259, 13}, {199, 11}};

TEST_F(Presentation, StatusDigitsReadBackOnThePanelAndTheScreens) {
    for (const auto& [bclk, ratio] : kReadValues) {
        SCOPED_TRACE(std::to_string(bclk) + " x " + std::to_string(ratio));
        frmGuiClock->showStatus(bclk, ratio);
        expectDigitsRead(frmGuiClock->Background->Picture()->Bitmap(),
                         statusPictures(statusTexts(bclk, ratio, 133, "0"), true, 0, 0));
        TImage screen(nullptr);
        clearImage(&screen, 160, 60);
        drawStatusLine(&screen, 7, 5, statusTexts(bclk, ratio, 133, "00"));
        expectDigitsRead(screen.Picture()->Bitmap(), statusPictures(statusTexts(bclk, ratio, 133, "00"), false, 7, 5));
    }
}

// The board stands at 146 MHz (option 46) x 27 (option 20) over a default of 133 MHz
// (option 33).
TEST_F(Presentation, CompletionPanelShowsTheClockAndTodaysDate) {
    const Layout& l = layout();
    frmGuiComplete->FormShow(frmGuiComplete);
    TCloseAction action = caHide;
    frmGuiComplete->FormClose(frmGuiComplete, action);  // hides the OK movie again
    TBitmap* screen = frmGuiComplete->Background->Picture()->Bitmap();
    expectStatusLine(screen, l.panel.x + 115, l.panel.y + 80, false);

    SYSTEMTIME today{};
    GetLocalTime(&today);
    char separator[8] = {};
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDATE, separator, sizeof separator);
    char date[32];
    snprintf(date, sizeof date, "%04d%s%02d%s%02d", today.wYear, separator, today.wMonth, separator, today.wDay);
    TImage expected(nullptr);
    clearImage(&expected, l.width, l.height);
    expected.Canvas()->Draw(l.panel.x, l.panel.y, frmGuiComplete->tmpBg->Picture()->Bitmap());
    drawText(&expected, l.panel.x + 353, l.panel.y + 172, date, 0xFFFFFFFF, 10);
    int lit = 0;
    for (int y = l.panel.y + 165; y < l.panel.y + 205; ++y)
        for (int x = l.panel.x + 345; x < l.panel.x + 460; ++x) {
            const uint32_t want = pixel(expected.Picture()->Bitmap(), x, y);
            ASSERT_EQ(pixel(screen, x, y), want) << date << " at " << x << ", " << y;
            lit += (want & 0xFFFFFF) == 0xFFFFFF;
        }
    EXPECT_GT(lit, 20) << "the date is drawn in white";
}

// A BCLK under its default: the increase is drawn without its sign.
TEST_F(Presentation, CompletionPanelDrawsANegativeIncreaseWithoutItsSign) {
    const Layout& l = layout();
    presentationHost.defaultBclk = [] { return 50; };  // 150 MHz
    frmGuiComplete->FormShow(frmGuiComplete);
    presentationHost.defaultBclk = [] { return 33; };
    TCloseAction action = caHide;
    frmGuiComplete->FormClose(frmGuiComplete, action);
    expectStatusLine(frmGuiComplete->Background->Picture()->Bitmap(), l.panel.x + 115, l.panel.y + 80, false,
                     kStatus146Down);
}

// The stop window closed while the backdrop is not modal (the thermal reboot):
// the family closes once, the backdrop among them, and nothing recurses.
TEST_F(Presentation, ClosingTheStopWindowClosesTheFamilyOnce) {
    frmGuiBackground->Show();
    frmGuiStop->Show();
    frmGuiMaster->Show();
    frmGuiStop->Close();
    for (TForm* f : {static_cast<TForm*>(frmGuiBackground), static_cast<TForm*>(frmGuiStop),
                     static_cast<TForm*>(frmGuiMaster), static_cast<TForm*>(frmLogo)})
        EXPECT_FALSE(IsWindowVisible(f->Handle())) << f->Name().str();
    EXPECT_FALSE(frmGuiBackground->shown);
}

// Clicks the Stop movie once the presentation runs, and closes the stop window as
// the program's stop does.
struct StopClicker {
    StopClicker() {
        timer.SetInterval(300);
        timer.OnTimer = Bind(this, &StopClicker::click);
    }
    void click(TObject*) {
        timer.SetEnabled(false);
        wasShown = frmGuiBackground->shown;
        clockWasVisible = IsWindowVisible(frmGuiClock->Handle());
        stopButtonCallback(1, 5, 5, 0);
        frmGuiStop->Close();
    }
    TTimer timer{nullptr};
    bool wasShown = false;
    bool clockWasVisible = false;
};

// The presentation opened modally ends when a member closes it; a Stop click reaches
// the program once.
TEST_F(Presentation, ShowGuiRunsUntilTheFamilyCloses) {
    stopRuns = 0;
    StopClicker clicker;
    frmGuiBackground->showGui(TfrmGuiBackground::kTuningScreens);
    EXPECT_TRUE(clicker.wasShown);
    EXPECT_TRUE(clicker.clockWasVisible);
    EXPECT_EQ(stopRuns, 1);
    EXPECT_FALSE(frmGuiBackground->shown);
    EXPECT_FALSE(IsWindowVisible(frmGuiClock->Handle()));
}

// How many fully opaque pixels of the picture that `form` shows the screen does not
// show at the form's place; `opaque` counts them all.
int hiddenPixels(TForm* form, TImage* content, int* opaque) {
    TBitmap* picture = content->Picture()->Bitmap();
    const POINT at = topLeft(form->Handle());
    TBitmap shot;
    shot.SetPixelFormat(pf32bit);
    shot.SetSize(picture->Width(), picture->Height());
    {
        vcl::unique_hdc_window screen(nullptr);
        BitBlt(shot.Canvas()->Handle(), 0, 0, picture->Width(), picture->Height(), screen.get(), at.x, at.y, SRCCOPY);
    }
    int hidden = 0;
    *opaque = 0;
    for (int y = 0; y < picture->Height(); ++y)
        for (int x = 0; x < picture->Width(); ++x) {
            const uint32_t want = pixel(picture, x, y);
            if (want >> 24 != 0xFF) continue;
            ++*opaque;
            hidden += (pixel(&shot, x, y) & 0xFFFFFF) != (want & 0xFFFFFF);
        }
    return hidden;
}

// Reads the screen once the presentation shows, then closes it.
struct ScreenReader {
    explicit ScreenReader(std::vector<std::pair<TForm*, TImage*>> shown) : shown(std::move(shown)) {
        timer.SetInterval(300);
        timer.OnTimer = Bind(this, &ScreenReader::read);
    }
    void read(TObject*) {
        timer.SetEnabled(false);
        for (const auto& [form, content] : shown) {
            int opaque = 0;
            hidden.push_back(hiddenPixels(form, content, &opaque));
            EXPECT_GT(opaque, 20) << form->Name().str();
        }
        frmGuiBackground->Close();
    }
    TTimer timer{nullptr};
    std::vector<std::pair<TForm*, TImage*>> shown;
    std::vector<int> hidden;  // per picture
};

// Without a window manager Wine lets the backdrop, shown after the windows it owns,
// cover them; the user sees them in front, as on Windows. The screen is read only when
// it is the test's own (tests/support/at-screen). On an 800-pixel-wide screen the
// stage's board, shown above them, covers parts of the logo and the status panel, as
// on Windows.
TEST_F(Presentation, TheWindowsTheBackdropOwnsShowInFrontOfIt) {
    if (!std::getenv("PELLAM_SCREEN")) GTEST_SKIP() << "reads the screen: only on a screen of its own";
    if (layout().width < 1024) GTEST_SKIP() << "the stage covers the logo and the status panel";
    const struct {
        int mode;
        std::vector<std::pair<TForm*, TImage*>> shown;
    } cases[] = {
        {TfrmGuiBackground::kTuningScreens, {{frmGuiClock, frmGuiClock->Background}, {frmLogo, frmLogo->Background}}},
        {TfrmGuiBackground::kCountdownScreen, {{frmGuiCounter, frmGuiCounter->Background}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ScreenReader reader(c.shown);
        frmGuiBackground->showGui(c.mode);
        ASSERT_EQ(reader.hidden.size(), c.shown.size());
        for (size_t i = 0; i < c.shown.size(); ++i) EXPECT_EQ(reader.hidden[i], 0) << c.shown[i].first->Name().str();
    }
}

// Another holder of "ORVANE_UI_SYNC" makes a guarded update wait 1000 ms and drop;
// the load update goes on.
TEST_F(Presentation, AGuardedUpdateDropsWhileTheLockIsHeld) {
    TfrmGuiSlave& s = *frmGuiSlave;
    s.showVoltage(0);
    HANDLE lock = OpenEventA(SYNCHRONIZE | EVENT_MODIFY_STATE, FALSE, "ORVANE_UI_SYNC");
    ASSERT_NE(lock, nullptr);
    ASSERT_EQ(WaitForSingleObject(lock, 1000), WAIT_OBJECT_0);  // taken
    const DWORD start = GetTickCount();
    s.showCpuFrequency();
    const DWORD waited = GetTickCount() - start;
    EXPECT_GE(waited, 900u);
    EXPECT_TRUE(s.movies[TfrmGuiSlave::kVoltageSlot]->Visible()) << "dropped: the voltage group stays";
    EXPECT_FALSE(s.movies[TfrmGuiSlave::kBclkSlot]->Visible());
    SetEvent(lock);
    CloseHandle(lock);
    s.showCpuFrequency();
    EXPECT_TRUE(s.movies[TfrmGuiSlave::kBclkSlot]->Visible());
    s.showMovies(0xFF, false);
}

}  // namespace

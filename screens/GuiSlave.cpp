/*
 * Drives a set of movies over a full-screen layered window, one group for each tuning stage.
 * FormCreate makes them all hidden; showVoltage, showCpuFrequency and showStressTest each hide the
 * other groups, show their own, send it values and push a background picture, all under the named
 * event. showUsage feeds the load dials without that lock. The stress test also relies on
 * groupsShown_ and pushed_, kept by showMovies and push, to tell whether its screen is already in
 * place.
 */
#include "screens/GuiSlave.h"

#include "base/Win32Check.h"
#include "firmware/ItemCatalog.h"
#include "firmware/Items.h"
#include "screens/GuiBackground.h"
#include "screens/SkinDraw.h"
#include "screens/StatusLine.h"
#include "screens/Translate.h"

#include <algorithm>

TfrmGuiSlave* frmGuiSlave = nullptr;

namespace {

constexpr char kUiSyncName[] = "ORVANE_UI_SYNC";
constexpr DWORD kLockWaitMs = 1000;
constexpr int kCaptionSize = 14;

struct Geometry {
    int width = 0, height = 0, yoff = 0, b = 0, b2 = 0;
};

// Computed anew on each call, so a changed screen size takes effect at the next placement. A 1024
// x 768 screen gives yoff 50, b = 232 - 120 = 112 and b2 = 337 - 220 = 117.
Geometry geometry() {
    Geometry g;
    getScreenSize(&g.width, &g.height);
    g.yoff = g.height < 800 ? 50 : 0;
    g.b = (g.width - 560) / 2 - 120;
    g.b2 = (g.width - 350) / 2 - 220;
    return g;
}

// The three voltage items of the panel: core, QPI/VTT, DRAM.
const uint32_t kPanelItems[3] = {ITEM_VCORE, ITEM_VOLTAGE_4, ITEM_VOLTAGE_2};
const int kPanelDefaults[3] = {0, 3, 1};  // their places in the default texts

}  // namespace

TfrmGuiSlave::TfrmGuiSlave(TComponent* owner) : TProgressForm(owner, frmGuiBackground, true) {
    SetName("frmGuiSlave");
    BackgroundVoltage = image("BackgroundVoltage", true);
    BackgroundFrequency = image("BackgroundFrequency", true);
    BackgroundStressTest = image("BackgroundStressTest", true);
    imgVoltage = image("imgVoltage", false);
    imgFrequency = image("imgFrequency", false);
    OnCreate = Bind(this, &TfrmGuiSlave::FormCreate);
    OnClose = Bind(this, &TfrmGuiSlave::FormClose);
}

int TfrmGuiSlave::cpuDialCount(int cpuCount) {
    // The lower bound keeps an empty list from giving -1. 5 entries give 4 dials, 16 give 8.
    return std::clamp(cpuCount - 1, 0, kMaxCpuDials);
}

void TfrmGuiSlave::FormCreate(TObject*) {
    clearImage(imgVoltage, 400, 200);
    clearImage(imgFrequency, 640, 126);
    layeredWindow.SetTransparent(true);
    layeredWindow.SetUseAlpha(true);
    push(BackgroundFrequency);

    uiSyncEvent = createOrOpenEvent(kUiSyncName);

    // Every movie exists before the first is driven, so that a failing value leaves
    // none unmade.
    createMovie(memoryDial, "clock_big.swf", 130, 130);
    // Fixed here for the life of the form. Later loops over the CPU dials stop at dials_, which
    // keeps them off the slots left null.
    dials_ = cpuDialCount(presentationHost.cpuCount());
    for (int i = 0; i < dials_; ++i) createMovie(movies[i], "clock_small.swf", 85, 85);
    createMovie(movies[kProgressSlot], "progressBar.swf", 560, 30);
    createMovie(movies[kBclkSlot], "number.swf", 300, 200);
    createMovie(movies[kRatioSlot], "number3.swf", 300, 200);
    createMovie(movies[kMhzSlot], "number2.swf", 350, 200);
    createMovie(movies[kVoltageSlot], "voltage03.swf", 800, 155);

    // Sets the bar's full length to the test's seconds, so the values sent to its doPercentage are
    // counted on that scale.
    movies[kProgressSlot]->CallFunction(L"setMax", presentationHost.testSeconds());
    const float bclk = currentBclkMhz();
    const float ratio = currentRatio();
    movies[kBclkSlot]->CallFunction(L"set2Digit", static_cast<int>(bclk));
    movies[kRatioSlot]->CallFunction(L"set2Digit", static_cast<int>(ratio));
    // Multiplies before cutting off the fraction: 133.33 x 20 shows 2666, where the truncated
    // clock would give 2660.
    movies[kMhzSlot]->CallFunction(L"set2Digit", static_cast<int>(bclk * ratio));
    movies[kVoltageSlot]->CallFunction(L"externalCmd", L"initialize");
}

void TfrmGuiSlave::createMovie(TTransFlash*& slot, const char* file, int width, int height) {
    slot = new TTransFlash(Handle(), moviePath(file));
    slot->SetSize(width, height);
    slot->SetVisible(false);
}

void TfrmGuiSlave::place(TTransFlash* movie, int x, int y, bool visible) {
    movie->SetPosition(x, y);
    movie->SetVisible(visible);
}

// Window content should change through here only, because showStressTest compares pushed_ to
// decide whether to redraw.
void TfrmGuiSlave::push(TImage* picture) {
    layeredWindow.Update(this, picture->Picture()->Bitmap());
    pushed_ = picture;
}

void TfrmGuiSlave::showMovies(int mask, bool visible) {
    const Geometry g = geometry();
    // Drops bits that name no group, so FormClose can pass 0xFF and groupsShown_ still holds only
    // known groups.
    const int groups = mask & (kVoltageGroup | kFrequencyGroup | kUsageGroup);
    groupsShown_ = visible ? groupsShown_ | groups : groupsShown_ & ~groups;
    if (mask & kVoltageGroup) place(movies[kVoltageSlot], (g.width - 800) / 2, 500 - g.yoff, visible);
    if (mask & kFrequencyGroup) {
        place(movies[kBclkSlot], g.b2 + 10, 410 - g.yoff, visible);
        place(movies[kRatioSlot], g.b2 + 153, 410 - g.yoff, visible);
        place(movies[kMhzSlot], g.b2 + 88, 480 - g.yoff, visible);
    }
    if (mask & kUsageGroup) {
        place(memoryDial, g.b + 130, 530 - g.yoff, visible);
        // Four dials to a row, 83 apart, with rows 78 apart: dial 5 stands in the second row,
        // second column, at x = b + 340 + 83.
        for (int i = 0; i < dials_; ++i)
            place(movies[i], g.b + 340 + 83 * (i % 4), 530 - g.yoff + 78 * (i / 4), visible);
        place(movies[kProgressSlot], g.b + 120, 720 - g.yoff, visible);
        // Runs whenever the usage group is hidden, even if it was hidden already. It also pushes
        // an emptied BackgroundFrequency, so a stage has to push its own picture after its
        // showMovies calls.
        if (!visible) resetPercentage();
    }
}

void TfrmGuiSlave::resetPercentage() {
    memoryDial->CallFunction(L"doPercentage", 0);
    for (int i = 0; i < dials_; ++i) movies[i]->CallFunction(L"doPercentage", 0);
    movies[kProgressSlot]->CallFunction(L"doPercentage", 0);
    BackgroundFrequency->Picture()->Assign(nullptr);
    push(BackgroundFrequency);
}

template <class Update>
void TfrmGuiSlave::locked(Update update) {
    if (WaitForSingleObject(uiSyncEvent.get(), kLockWaitMs) == WAIT_TIMEOUT) return;
    ResetEvent(uiSyncEvent.get());
    // The destructor sets the event again even when update throws. Left cleared, it would make
    // later callers wait out the timeout and draw nothing.
    struct Release {
        HANDLE event;
        ~Release() { SetEvent(event); }
    } release{uiSyncEvent.get()};
    update();
}

void TfrmGuiSlave::showVoltage(int mode) {
    locked([&] {
        showMovies(kFrequencyGroup | kUsageGroup, false);
        showMovies(kVoltageGroup, true);
        TTransFlash* panel = movies[kVoltageSlot];
        // The texts are sent before the command that plays them in. In mode 1, line1 to line3 take
        // default texts 0, 3 and 1; mode 2 reads the current item texts; another mode only brings
        // the panel up.
        if (mode == 1) {
            for (int i = 0; i < 3; ++i)
                panel->CallFunction(L"line" + std::to_wstring(i + 1),
                                    ToWide(presentationHost.defaultVoltageText(kPanelDefaults[i])));
            panel->CallFunction(L"externalCmd", L"in");
        } else if (mode == 2) {
            for (int i = 0; i < 3; ++i)
                panel->CallFunction(L"nextline" + std::to_wstring(i + 1), ToWide(itemOptionText(kPanelItems[i])));
            panel->CallFunction(L"externalCmd", L"inout");
        } else if (mode == 3) {
            panel->CallFunction(L"externalCmd", L"out");
        }
        BackgroundVoltage->Picture()->Assign(imgVoltage->Picture());
        // Comes last because hiding the usage group above has pushed BackgroundFrequency.
        push(BackgroundVoltage);
    });
}

void TfrmGuiSlave::showCpuFrequency() {
    locked([&] {
        showMovies(kVoltageGroup | kUsageGroup, false);
        showMovies(kFrequencyGroup, true);
        const float bclk = currentBclkMhz();
        const float ratio = currentRatio();
        const int mhz = static_cast<int>(bclk * ratio);
        movies[kBclkSlot]->CallFunction(L"set2Digit", static_cast<int>(bclk));
        movies[kRatioSlot]->CallFunction(L"set2Digit", static_cast<int>(ratio));
        movies[kMhzSlot]->CallFunction(L"set2Digit", mhz);
        // Refills the picture that hiding the usage group has just emptied.
        BackgroundFrequency->Picture()->Assign(imgFrequency->Picture());
        push(BackgroundFrequency);
    });
}

void TfrmGuiSlave::showStressTest(int progress) {
    locked([&] {
        // While the test runs the dials, the bar and the captions stay as the first
        // update of the test left them (placing, drawing and pushing them again every
        // second would only cost the test time): only the bar moves on. Another stage,
        // a close or a new screen size (WM_DISPLAYCHANGE) has them placed and drawn anew.
        const bool standing = groupsShown_ == kUsageGroup && pushed_ == BackgroundStressTest;
        if (!standing) {
            const Geometry g = geometry();
            // After these two calls groupsShown_ is exactly kUsageGroup, one half of the standing
            // test for the next update.
            showMovies(kVoltageGroup | kFrequencyGroup, false);
            showMovies(kUsageGroup, true);
            // Wipes the old captions, which are drawn again below, and uses the current screen
            // size.
            clearImage(BackgroundStressTest, g.width, g.height);
            // The same 50 pixel shift as yoff, which keeps the captions 30 above the dials in both
            // layouts.
            const int y0 = g.height < 800 ? 450 : 500;
            drawText(BackgroundStressTest, g.b + 135, y0, translateStr("Physical Memory"), 0xFF00FFFF, kCaptionSize);
            drawText(BackgroundStressTest, g.b + 345, y0, translateStr("CPU Usage"), 0xFF00FFFF, kCaptionSize);
            drawText(BackgroundStressTest, g.b + 125, y0 + 190, translateStr("Stability Test"), 0xFFFFFF00,
                     kCaptionSize);
        }
        // Progress counts from 0, so the first update already moves the bar to 1.
        movies[kProgressSlot]->CallFunction(L"doPercentage", progress + 1);
        // Follows the drawing, so the window gets the finished captions. It also sets pushed_,
        // which lets the next update skip this work.
        if (!standing) push(BackgroundStressTest);
    });
}

void TfrmGuiSlave::Dispatch(TMessage& message) {
    TProgressForm::Dispatch(message);
    // Null matches no picture, so the next stress update places and draws everything again.
    if (message.Msg == WM_DISPLAYCHANGE) pushed_ = nullptr;
}

void TfrmGuiSlave::showUsage(int memoryPercent, const float* cpuUsage, int count) {
    memoryDial->CallFunction(L"doPercentage", memoryPercent);
    // Leaves out the last entry, as cpuDialCount does: 5 entries feed dials 0 to 3. Fractions are
    // cut off, so 37.9 shows 37, and dials beyond the entries keep their last value.
    for (int i = 0; i < count - 1 && i < dials_; ++i)
        movies[i]->CallFunction(L"doPercentage", static_cast<int>(cpuUsage[i]));
}

void TfrmGuiSlave::FormClose(TObject*, TCloseAction&) {
    // Hides every group and thereby resets the dials, so the next stress test starts from zero.
    showMovies(0xFF, false);
    frmGuiBackground->Close();
}

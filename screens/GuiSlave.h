// GuiSlave.h - TfrmGuiSlave, the dials window: click-through, full screen, it shows the
// movies of the current tuning stage (the voltage panel; the clock, ratio and
// frequency numbers; the load dials and the test progress bar) and the captions of
// the stress test. Three of its updates share the screen update lock
// "ORVANE_UI_SYNC" with any process that opens it.
#pragma once

#include "screens/ProgressForm.h"
#include "screens/TransFlash.h"
#include "vcl/Handle.h"

class TfrmGuiSlave : public TProgressForm {
public:
    // Groups of showMovies' mask.
    static constexpr int kVoltageGroup = 1;
    static constexpr int kFrequencyGroup = 2;
    static constexpr int kUsageGroup = 4;
    static constexpr int kMaxCpuDials = 8;
    static constexpr int kProgressSlot = 8, kRatioSlot = 9, kBclkSlot = 10, kMhzSlot = 11, kVoltageSlot = 12;

    explicit TfrmGuiSlave(TComponent* owner);

    TImage* BackgroundVoltage;
    TImage* BackgroundFrequency;
    TImage* BackgroundStressTest;
    TImage* imgVoltage;
    TImage* imgFrequency;
    vessa::TPerPixelLayeredWindowMaker layeredWindow;
    vcl::unique_handle uiSyncEvent;
    TTransFlash* memoryDial = nullptr;
    TTransFlash* movies[13] = {};  // CPU dials 0-7, then the slots above; empty CPU slots stay null

    // CPU dials for `cpuCount` load entries: one fewer, at most eight.
    static int cpuDialCount(int cpuCount);

    void createMovie(TTransFlash*& slot, const char* file, int width, int height);
    // Places every member of each group in `mask` and shows or hides it; hiding the
    // usage group also resets the dials.
    void showMovies(int mask, bool visible);
    void resetPercentage();
    void showVoltage(int mode);  // 1 starting values, 2 new values, 3 end
    void showCpuFrequency();
    void showStressTest(int progress);
    void showUsage(int memoryPercent, const float* cpuUsage, int count);

    void FormCreate(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);

protected:
    void Dispatch(TMessage& message) override;

private:
    // Runs `update` holding the lock; gives up (changing nothing) when the lock stays
    // taken for 1000 ms.
    template <class Update>
    void locked(Update update);
    void place(TTransFlash* movie, int x, int y, bool visible);
    // Makes the picture the window's content (and remembers it).
    void push(TImage* picture);

    int dials_ = 0;
    TImage* pushed_ = nullptr;  // the picture the window shows
    int groupsShown_ = 0;       // the groups shown by the last showMovies calls
};

extern TfrmGuiSlave* frmGuiSlave;

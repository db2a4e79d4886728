// What a start after a restart does: the resume decision at the end of the control
// window's creation, the countdown to continue the run, and the conclusion.
#include "app/CommandLine.h"
#include "app/run/Reboot.h"
#include "app/run/Run.h"
#include "app/run/RunDelays.h"
#include "app/run/RunState.h"
#include "app/run/RunStateFiles.h"
#include "app/run/UiSafe.h"
#include "base/AgingLog.h"
#include "base/MemoLog.h"
#include "firmware/ItemCatalog.h"
#include "firmware/Items.h"
#include "firmware/SaveApply.h"
#include "vcl/Forms.h"

#include <mmsystem.h>

#include <algorithm>
#include <iterator>

namespace {

constexpr int kConcludedRise = 3;  // options above the default that a concluded run keeps at least

AnsiString bclkText(int option) {
    return getOptionName(ITEM_BCLK, option);
}

int currentBclk() {
    return static_cast<int>(getCurrentOption(ITEM_BCLK));
}

AnsiString tryLine(int slot) {
    return "No. " + IntToStr(slot + 1) + " - frequency: " + bclkText(tryRecord[slot]) + "MHz";
}

}  // namespace

bool Run::resumeDecision() {
    addLog("Will continue pellam progress.............");
    shouldSave = lastWorkingFsb - savingGap(lastWorkingFsb);
    const int cur = currentBclk();
    bool dropped = false;
    if (cur < shouldSave && shouldSave > defaultBclk) {
        agingLog("TForm1::FormCreate: current: " + IntToStr(cur) + " < shouldSave: " + IntToStr(shouldSave));
        dropped = true;
    }
    IgnoreFile(FILE_DELETE);
    bool marker = false;
    if (TmFile(FILE_CHECK)) {
        agingLog("***** FILE_CHECK.. checked...");
        marker = true;
    }
    // A run that concludes on the marker keeps it, like its restart entry, until the
    // conclusion has ended: a start cut short before then concludes again.
    if (!(marker && window_.settings().warmboot && agingMode != 1)) TmFile(FILE_DELETE);

    if (!((dropped || marker) && window_.settings().warmboot)) {
        continueAuto = true;
    } else if (agingMode == 1) {
        if (dropped) agingLog("***** ec reset.. and end this cycle...");
    } else if (marker) {
        addLog("***** tm reboot, pellam terminate..");
        agingLog("***** tm reboot.. tuning complete...");
        completeReason = 4;
    } else {
        addLog("***** ec reset, pellam terminate..");
        agingLog("***** ec reset.. tuning complete...");
        completeReason = 3;
    }
    if (agingMode) continueAuto = true;
    if (!continueAuto) return true;

    readTries(false);
    bool allUsed = true;
    for (int i = 0; i < 3; ++i) {
        if (tryRecord[i] == -1) {
            currentTry = i;
            allUsed = false;
            break;
        }
        addLog(tryLine(i));
    }
    if (agingMode && dropped) allUsed = true;

    if (!allUsed) {
        startCountdown();
    } else if (agingMode) {
        agingRestart();
        return false;
    } else {
        // The entry and the user's settings go at the end of the conclusion.
        announceAllTriesUsed();
    }
    return true;
}

// The default clock for the next boot, fresh tries, and a reboot into a new cycle.
void Run::agingRestart() {
    saveLastWorkingFsb(defaultBclk);
    agingLog("restart, boot frequency: " + bclkText(currentBclk()) + "MHz");
    currentTry = 0;
    agingLog("last records......");
    for (int i = 0; i < 3; ++i) agingLog(tryLine(i));
    std::fill(std::begin(tryRecord), std::end(tryRecord), -1);
    writeTries(false);
    addLog("aging mode - will restart testing...");
    setDramFrequency(0);
    saveOption(ITEM_BCLK, static_cast<uint32_t>(defaultBclk));
    saveOption(ITEM_AGING_RESTART, 1);
    agingLog("aging restart for next test...\nend cycle...");
    rebootSystem();
}

void Run::startCountdown() {
    continuing = true;
    agingLog("restart, boot frequency: " + bclkText(currentBclk()) + "MHz" +
             ", last overclocking: " + bclkText(lastWorkingFsb) + "MHz");
    const int seconds = static_cast<int>(ui_.tmrStartAuto->Interval() / 1000);
    addLog("count " + IntToStr(seconds) + " seconds to continue pellam...");
    ui_.Button4->SetEnabled(false);
    if (agingMode) {
        ui_.Button4->SetVisible(false);
        ui_.Button5->SetEnabled(false);
    }
    ui_.tmrStartAuto->SetEnabled(true);
    countdownStart = timeGetTime();
    ui_.ProgressBar2->SetMax(seconds);
    ui_.ProgressBar2->SetPosition(seconds);
    ui_.tmrStartCountDown->SetEnabled(true);
}

void Run::countdownTick() {
    bringToFront(Application->Handle());
    const long long left = static_cast<long long>(ui_.tmrStartAuto->Interval()) - (timeGetTime() - countdownStart);
    const int seconds = static_cast<int>(std::max(0LL, left) / 1000);
    ui_.ProgressBar2->SetPosition(seconds);
    if (window_.guiChecked()) uiSafe->showCounter(seconds);
}

void Run::countdownEnded() {
    ui_.tmrStartCountDown->SetEnabled(false);
    ui_.tmrStartAuto->SetEnabled(false);
    saveOption(ITEM_SAFEBOOT, kSafeBootOff);
    ui_.ProgressBar2->SetPosition(0);
    if (window_.guiChecked()) {
        uiSafe->showCounter(0);
        Sleep(runDelays.counterCloseMs);
        uiSafe->closeCounter();
    }
    if (agingMode)
        toggleAgingRun();
    else
        toggleAutoRun(0);
}

void Run::directStart() {
    ui_.tmrDirect->SetEnabled(false);
    if (!swDebug) window_.setGui(true);
    if (completeReason <= 0) {
        toggleAutoRun(0);
        return;
    }
    const int least = defaultBclk + kConcludedRise;
    if (currentBclk() < least) {
        applyOption(ITEM_BCLK, static_cast<uint32_t>(least));
        saveOption(ITEM_BCLK, static_cast<uint32_t>(least));
        cacheItemText(ITEM_BCLK);
    }
    writeSavFile();
    // The run stops (its restart entry removed) only now that the clock and the
    // snapshot are written, so that a start cut short before concludes again.
    stopNextAuto();
    if (progressScreens) progressScreens->showComplete();
}

#include "app/run/Run.h"

#include "app/CommandLine.h"
#include "app/Settings.h"
#include "app/run/RunDelays.h"
#include "app/run/RunState.h"
#include "app/run/RunStateFiles.h"
#include "app/run/SnapshotFile.h"
#include "app/run/UiSafe.h"
#include "base/ProgramFiles.h"
#include "firmware/ItemCatalog.h"
#include "firmware/SaveApply.h"

#include <algorithm>
#include <iterator>

Run* currentRun = nullptr;

Run::Run(RunWindow& window, const RunControls& controls) : window_(window), ui_(controls) {
    if (!uiSafe) uiSafe = new TThreadUiSafe();  // never started, never freed
    std::fill(std::begin(tryRecord), std::end(tryRecord), -1);
    currentRun = this;
}

Run::~Run() {
    if (currentRun == this) currentRun = nullptr;
}

// The step and stress start threads end first in every mode: woken by the
// watchdog's stop, a waiting one would apply its clock or start the stress programs.
void Run::windowClosing() {
    endWorkers();
    if (autoMode || continueAuto)
        stopNextAuto();
    else
        IgnoreFile(FILE_DELETE);
    saveOption(ITEM_SAFEBOOT, kSafeBootOff);
    hdWatchdog_.reset();
    setWatchdog(kWatchdogStop);
}

void Run::showProgressScreens() {
    if (window_.guiChecked()) uiSafe->showGui(1);
}

void Run::startFromLastWorking() {
    startFromLast = true;
    toggleTest();
    ui_.Button3->SetEnabled(false);
}

void Run::controlWatchdog(bool on) {
    if (!hdWatchdog_) {
        hdWatchdog_ = std::make_unique<WatchdogThread>(runDelays.watchdogPeriodMs);
        if (!on) return;
    }
    if (on)
        hdWatchdog_->resume();
    else
        hdWatchdog_->suspend();
}

void Run::heartbeat() {
    resetWatchdogCount();
}

void Run::stopFromGui() {
    if (progressScreens) progressScreens->closeStop();
    // "AUTO" stops a run or a countdown; with neither it would start a run.
    if (testing || ui_.tmrStartAuto->Enabled()) toggleAutoRun(0);
    if (closeByStop) window_.closeWindow();
}

void writeSavFile() {
    writeSnapshotFile(programFileName(".sav"));
}

void saveLastWorkingFsb(int option) {
    writeLastWorkingFsb(settingsFileName(), option);
}

// The tuning run: start and stop, the tuning step and the
// break between steps.
#include "app/run/TuningRun.h"

#include "app/run/Reboot.h"
#include "app/run/RegisterAccess.h"
#include "app/run/RestartEntry.h"
#include "app/run/Run.h"
#include "app/run/RunDelays.h"
#include "app/run/RunState.h"
#include "app/run/RunStateFiles.h"
#include "app/run/SystemSettings.h"
#include "app/run/UiSafe.h"
#include "app/run/Watchdog.h"
#include "base/AgingLog.h"
#include "base/MemoLog.h"
#include "firmware/ItemCatalog.h"
#include "firmware/Items.h"
#include "firmware/SaveApply.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

constexpr int kTryRise = 3;  // MHz above a try's clock that frees its slot

// An option text read as a number, truncated: the MHz of a clock, the CPU ratio.
int optionNumber(uint32_t itemId, int option) {
    return static_cast<int>(StrToFloatDef(getOptionName(itemId, option), 0));
}

int currentNumber(uint32_t itemId) {
    return optionNumber(itemId, static_cast<int>(getCurrentOption(itemId)));
}

// One line in the memo and the program log.
void logRunLine(const AnsiString& line) {
    addLog(line);
    agingLog(line);
}

AnsiString unreadableLine(uint32_t itemId) {
    return AnsiString().sprintf("***** getCurrentOption - %.30s(0x%.8x) cannot be read, not written..",
                                itemRecord(itemId).szItemName, itemId);
}

// The firmware's tuning list for `mhz`, in a zeroed buffer.
std::unique_ptr<TuningList> tuningList(int mhz) {
    auto list = std::make_unique<TuningList>();
    getTuningTable(static_cast<uint32_t>(mhz), list.get(), ITEM_TUNING_TABLE);
    return list;
}

// What a step reads of the control window, on the main thread.
// Runs a change of the system settings; its failure becomes a memo line, so that
// an unattended run never waits on a message box.
template <class Change>
void logFailure(Change change) {
    try {
        change();
    } catch (const Exception& e) {
        addLog("***** " + e.Message());
    }
}

struct StepSettings {
    bool gui = false;
    bool guiStarted = false;
    bool tuning = false;
    bool watchdog = false;
    int step = 0;
    int fromLast = -1;  // lastWorkingFsb when the step starts from it, else -1
    SafeClockSettings clock;
};

}  // namespace

int savingGap(int f, int base, const int saveback[3]) {
    if (f <= 160 - base) {
        addLog("saving gap is 3...");
        return saveback[0];
    }
    int gap = 0;
    int floor = 0;
    if (f <= 180 - base) {
        addLog("saving gap is 5...");
        gap = saveback[1];
        floor = 160 - base - saveback[0];
    } else {
        addLog("saving gap is 7...");
        gap = saveback[2];
        floor = 180 - base - saveback[1];
    }
    return f - gap < floor ? f - floor : gap;
}

void takeTrySlot(int cur) {
    for (int idx = 0; idx < currentTry; ++idx) {
        if (tryRecord[idx] > cur - kTryRise) continue;
        currentTry = idx;
        tryRecord[idx] = cur;
        addLog("@@@@@ Current >= 3MHz: " + IntToStr(currentTry + 1));
        for (int later = idx + 1; later < 3; ++later) tryRecord[later] = -1;
        return;
    }
    tryRecord[currentTry] = cur;
    addLog("@@@@@ Save currentTry: " + IntToStr(currentTry + 1));
}

void storeSafeClock(int cur, const SafeClockSettings& settings) {
    currentGap = savingGap(cur, settings.bclkBase, settings.saveback);
    const int safe = cur - currentGap;
    if (safe < settings.startBclk) return;
    saveOption(ITEM_BCLK, static_cast<uint32_t>(safe));
    if (!settings.voltage) return;
    const int mhz = optionNumber(ITEM_BCLK, safe) * currentNumber(ITEM_CPU_RATIO);
    auto list = tuningList(mhz);
    addLog("");
    addLog("Save tuning data...." + IntToStr(mhz) + " MHz");
    SaveTuning(*list, false, false);
}

SafeClockSettings Run::safeClockSettings() const {
    SafeClockSettings s;
    const RunSettings w = window_.settings();
    std::copy(std::begin(w.saveback), std::end(w.saveback), s.saveback);
    s.bclkBase = bclkBase;
    s.startBclk = startBclk;
    s.voltage = autoVoltage;
    return s;
}

int Run::savingGap(int f) {
    return ::savingGap(f, bclkBase, window_.settings().saveback);
}

void Run::toggleAutoRun(int agingTag) {
    if (ui_.tmrStartAuto->Enabled()) {
        // A resume countdown runs: it is cancelled and nothing starts.
        ui_.tmrStartAuto->SetEnabled(false);
        ui_.tmrStartCountDown->SetEnabled(false);
        ui_.Button4->SetEnabled(true);
        return;
    }
    if (testing) {
        toggleTest();
        stopNextAuto();
        ui_.Button4->SetCaption("Auto");
        ui_.Button2->SetVisible(true);
        return;
    }
    TmFile(FILE_DELETE);
    saveLastWorkingFsb(startBclk);
    readTuningProfile(window_.settings(), &profile);
    window_.setVoltage(profile.autoVoltage != 0);
    // Read after the profile has set the voltage box.
    const RunSettings s = window_.settings();
    prepareAuto(s.voltage, s.saveback[0], s.thermal, agingTag);
    ui_.Button2->SetVisible(false);
    ui_.Button4->SetCaption("Stop");
    ui_.Button4->SetEnabled(false);
    toggleTest();
    ui_.Button4->SetEnabled(true);
    showProgressScreens();
}

void Run::toggleAgingRun() {
    ui_.Button5->SetCaption(testing ? "Aging" : "Stop");
    ui_.Button4->SetVisible(testing);
    ui_.Button5->SetEnabled(false);
    toggleAutoRun(1);
    ui_.Button5->SetEnabled(true);
}

void Run::prepareAuto(bool voltageOn, int gap, bool disableTm, int agingTag) {
    autoMode = true;
    autoVoltage = voltageOn;
    currentGap = gap;
    if (!continueAuto) {
        agingLog("start do pellam.....");
        setAutorun(true, agingTag);
        std::fill(std::begin(tryRecord), std::end(tryRecord), -1);
        writeTries(false);
        IgnoreFile(FILE_CREATE);
        setDramFrequency(profile.dramOption);
    }
    if (disableTm) setTmEnabled(false);
    setBootStatus(1, 8);
    if (getCurrentOption(ITEM_AGING_RESTART) == 1) saveOption(ITEM_AGING_RESTART, 0);
    saveOption(ITEM_SAFEBOOT, static_cast<uint32_t>(window_.settings().safeboot));
    Sleep(runDelays.safeBootSettleMs);
    if (voltageOn) return;

    addLog("set voltage as current value once and will not apply voltage data...");
    const int mhz =
        static_cast<int>(StrToFloatDef(getOptionName(ITEM_BCLK, static_cast<int>(getCurrentOption(ITEM_BCLK))), 0) *
                         currentNumber(ITEM_CPU_RATIO));
    SaveTuning(*tuningList(mhz), true, true);
    const uint32_t vcoreDefault = itemRecord(ITEM_VCORE).dwDefaultValue;
    if (vcoreDefault == 0) return;
    const uint32_t vcore = getCurrentOption(ITEM_VCORE);
    if (vcore == vcoreDefault) {
        agingLog(AnsiString().sprintf(
            "prepareAuto - getCurrentOption(0x03020012): %u == item.dwDefaultValue: %u, set +1", vcore, vcoreDefault));
        saveOption(ITEM_VCORE, vcoreDefault + 1);
    } else {
        agingLog("prepareAuto - keep vcore..");
    }
}

void Run::toggleTest() {
    // The heartbeat renews the kick budget while a test runs, manual or automatic.
    const bool watchdog = window_.settings().watchdog;
    if (testing) {
        if (watchdog) controlWatchdog(false);
        ui_.tmrIAmAlive->SetEnabled(false);
        testing = false;
        logFailure([] { setBootExecute(true); });
        logFailure([] { setCrashDumpEnabled(kCrashDumpStop); });
        endStressTest();
        ui_.Button2->SetCaption("Test");
        return;
    }
    resetWatchdogCount();
    ui_.tmrIAmAlive->SetEnabled(true);
    if (watchdog) controlWatchdog(true);
    logFailure([] { setBootExecute(false); });
    logFailure([] { setCrashDumpEnabled(0); });
    ui_.Button2->SetCaption("Stop");
    startTuningStep();
    testing = true;
    ui_.Button3->SetEnabled(false);
}

void Run::startTuningStep() {
    hdTuning_ = std::make_unique<Worker>([this] { tuningStepThread(); });
}

void Run::tuningStepThread() {
    clearLog();
    auto settings = std::make_shared<StepSettings>();
    workerSynchronize([this, settings] {
        StepSettings& s = *settings;
        const RunSettings w = window_.settings();
        s.gui = window_.guiChecked();
        s.guiStarted = guiStarted;
        guiStarted = true;
        s.tuning = w.tuning;
        s.watchdog = w.watchdog;
        s.step = w.step;
        if (startFromLast) s.fromLast = lastWorkingFsb;
        startFromLast = false;
        s.clock = safeClockSettings();
    });
    const StepSettings& s = *settings;
    if (s.gui && s.guiStarted) {
        uiSafe->playStep(TThreadUiSafe::kEndOfStep);
        workerSleep(runDelays.screenLongMs);
    }

    // A clock or ratio that cannot be read would make every value below wrong: the
    // step writes nothing and the run ends, the firmware keeping its stored clock.
    uint32_t clockOption = 0;
    uint32_t ratioOption = 0;
    const bool clockRead = readCurrentOption(ITEM_BCLK, &clockOption);
    const bool ratioRead = readCurrentOption(ITEM_CPU_RATIO, &ratioOption);
    if (!clockRead || !ratioRead) {
        if (!clockRead) logRunLine(unreadableLine(ITEM_BCLK));
        if (!ratioRead) logRunLine(unreadableLine(ITEM_CPU_RATIO));
        logRunLine("***** pellam terminate at the stored safe clock..");
        workerSynchronize([this] {
            if (testing) autoMode ? toggleAutoRun(0) : toggleTest();
        });
        return;
    }
    const int cur = static_cast<int>(clockOption);
    const int curMHz = optionNumber(ITEM_BCLK, cur);
    const int next = s.fromLast != -1 ? s.fromLast : cur + s.step;
    const int nextMHz = optionNumber(ITEM_BCLK, next);
    const int ratio = optionNumber(ITEM_CPU_RATIO, static_cast<int>(ratioOption));
    addLog(Format("Last working frequency: %d x %d = %d MHz", curMHz, ratio, curMHz * ratio));
    addLog(Format("Next frequency: %d x %d = %d MHz", nextMHz, ratio, nextMHz * ratio));

    if (s.gui) {
        uiSafe->playStep(0);
        uiSafe->showVoltage(1);
        workerSleep(runDelays.screenShortMs);
    }

    if (autoMode) {
        takeTrySlot(cur);
        if (!writeTries(false)) {
            // Ends this step too: the stop of the run stops its worker.
            workerSynchronize([this] { concludeUnrecordedTry(); });
            return;
        }
        storeSafeClock(cur, s.clock);
    }

    if (s.tuning && s.clock.voltage) {
        auto list = tuningList(nextMHz * ratio);
        addLog("");
        addLog("Set tuning data...." + IntToStr(nextMHz * ratio) + " MHz");
        DoTuning(*list, false);
    }
    for (uint32_t id : {ITEM_VCORE, ITEM_VOLTAGE_2, ITEM_VOLTAGE_3, ITEM_VOLTAGE_4}) cacheItemText(id);

    if (s.gui) {
        uiSafe->showVoltage(2);
        workerSleep(runDelays.screenLongMs);
        uiSafe->showVoltage(3);
        workerSleep(runDelays.screenLongMs);
        uiSafe->playStep(1);
        uiSafe->showCpuFrequency();
        workerSleep(runDelays.screenShortMs);
    }
    if (s.watchdog) waitWatchdog();

    applyOption(ITEM_BCLK, static_cast<uint32_t>(next));
    const AnsiString clock = getOptionName(ITEM_BCLK, static_cast<int>(getCurrentOption(ITEM_BCLK)));
    workerSynchronize([this, clock] { window_.showClock(clock); });
    cacheItemText(ITEM_BCLK);
    cacheItemText(ITEM_CPU_RATIO);

    if (s.gui) {
        uiSafe->showCpuFrequency();
        uiSafe->refreshStatus();
        workerSleep(runDelays.screenLongMs);
    }
    workerSynchronize([this] { startStressTest(); });
}

void Run::breakTick() {
    ui_.ProgressBar2->SetPosition(ui_.ProgressBar2->Position() - 1);
    if (ui_.ProgressBar2->Position() != 0) return;
    ui_.tmrTakeABreak->SetEnabled(false);
    startTuningStep();
}

void Run::endWorkers() {
    ui_.tmrTakeABreak->SetEnabled(false);
    if (hdTuning_) hdTuning_->stop();
    if (hdBurn_) hdBurn_->stop();
}

void Run::stopNextAuto() {
    endWorkers();
    saveOption(ITEM_SAFEBOOT, kSafeBootOff);
    autoMode = false;
    autoVoltage = false;
    currentGap = 0;
    if (!isTmEnabled()) setTmEnabled(true);
    setAutorun(false, 0);
    setBootStatus(0, 30);
    IgnoreFile(FILE_DELETE);
    if (!keepAutorun) {
        // The run is over: what its tests changed goes back, also when the last
        // test never stopped (a hang, a reset, a close).
        logFailure(restoreBootExecute);
        logFailure(restoreCrashDumpEnabled);
        agingLog("TmFile FILE_DELETE by stopNextAuto");
        TmFile(FILE_DELETE);
    }
}

void Run::announceAllTriesUsed() {
    addLog("");
    addLog("");
    addLog("***** stop pellam..........");
    continueAuto = false;
    completeReason = 1;
}

void Run::stopAllTriesUsed() {
    announceAllTriesUsed();
    if (testing)
        toggleAutoRun(0);  // the test and the run stop as "Stop" stops them
    else
        stopNextAuto();
}

// A try that cannot be recorded would let the machine hang and restart for ever at
// its safe clock: the run ends as when all tries are used, and concludes.
void Run::concludeUnrecordedTry() {
    if (progressScreens) progressScreens->closeStop();
    stopAllTriesUsed();
    ui_.tmrDirect->SetEnabled(true);
}

void Run::setDramFrequency(int option) {
    saveOption(ITEM_DRAM_FREQ, static_cast<uint32_t>(option));
    agingLog("setDramFrequency - opt: " + IntToStr(option));
}

// Like the thermal reboot, but the run's restart entry stays as it is and no marker
// is left: the next start finds the machine as after a hang at this step.
void Run::stressErrorReboot() {
    if (progressScreens) progressScreens->closeStop();
    keepAutorun = true;
    toggleAutoRun(0);
    rebootSystem();
    window_.closeWindow();
}

void Run::thermalReboot() {
    if (progressScreens) progressScreens->closeStop();
    testFailure = "thermal threshold";  // the clock that tripped never counts as working
    toggleAutoRun(0);
    setAutorun(true, 0);
    keepAutorun = true;
    TmFile(FILE_CREATE);
    rebootSystem();
    TmFile(FILE_CREATE);
    window_.closeWindow();
    TmFile(FILE_CREATE);
}

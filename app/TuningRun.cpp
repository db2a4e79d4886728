// The tuning run of the control window: start and stop, the tuning step and the
// break between steps.
#include "app/TuningRun.h"

#include "app/Reboot.h"
#include "app/RegisterAccess.h"
#include "app/RestartEntry.h"
#include "app/RunDelays.h"
#include "app/RunState.h"
#include "app/RunStateFiles.h"
#include "app/SystemSettings.h"
#include "app/UiSafe.h"
#include "app/Unit1.h"
#include "app/Watchdog.h"
#include "base/AgingLog.h"
#include "base/MemoLog.h"
#include "firmware/ItemCatalog.h"
#include "firmware/Items.h"
#include "firmware/SaveApply.h"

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
    int saveback[3] = {};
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

void storeSafeClock(int cur, const int saveback[3]) {
    currentGap = savingGap(cur, bclkBase, saveback);
    const int safe = cur - currentGap;
    if (safe < startBclk) return;
    saveOption(ITEM_BCLK, static_cast<uint32_t>(safe));
    if (!autoVoltage) return;
    const int mhz = optionNumber(ITEM_BCLK, safe) * currentNumber(ITEM_CPU_RATIO);
    auto list = tuningList(mhz);
    addLog("");
    addLog("Save tuning data...." + IntToStr(mhz) + " MHz");
    SaveTuning(*list, false, false);
}

int TfrmPellamMain::savingGap(int f) {
    const int saveback[3] = {udSaveback->Position(), udSaveback2->Position(), udSaveback3->Position()};
    return ::savingGap(f, bclkBase, saveback);
}

void TfrmPellamMain::Button4Click(TObject* sender) {
    if (tmrStartAuto->Enabled()) {
        // A resume countdown runs: it is cancelled and nothing starts.
        tmrStartAuto->SetEnabled(false);
        tmrStartCountDown->SetEnabled(false);
        Button4->SetEnabled(true);
        return;
    }
    if (testing) {
        Button2->Click();
        stopNextAuto();
        Button4->SetCaption("Auto");
        Button2->SetVisible(true);
        return;
    }
    TmFile(FILE_DELETE);
    saveLastWorkingFsb(startBclk);
    readTuningProfile(*this, &profile);
    voltage->SetChecked(profile.autoVoltage != 0);
    auto* button = dynamic_cast<TComponent*>(sender);
    prepareAuto(voltage->Checked(), udSaveback->Position(), thermal->Checked(), button ? button->Tag() : 0);
    Button2->SetVisible(false);
    Button4->SetCaption("Stop");
    Button4->SetEnabled(false);
    Button2->Click();
    Button4->SetEnabled(true);
    Button6->Click();
}

void TfrmPellamMain::Button5Click(TObject*) {
    Button5->SetCaption(testing ? "Aging" : "Stop");
    Button4->SetVisible(testing);
    Button5->SetEnabled(false);
    Button4Click(Button5);
    Button5->SetEnabled(true);
}

void TfrmPellamMain::prepareAuto(bool voltageOn, int gap, bool disableTm, int agingTag) {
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
    saveOption(ITEM_SAFEBOOT, static_cast<uint32_t>(udSafeboot->Position()));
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

void TfrmPellamMain::Button2Click(TObject*) {
    // The heartbeat renews the kick budget while a test runs, manual or automatic.
    if (testing) {
        if (cbWatchdog->Checked()) controlWatchdog(false);
        tmrIAmAlive->SetEnabled(false);
        testing = false;
        logFailure([] { setBootExecute(true); });
        logFailure([] { setCrashDumpEnabled(kCrashDumpStop); });
        tmrStopCalibrateTimer(this);
        Button2->SetCaption("Test");
        return;
    }
    resetWatchdogCount();
    tmrIAmAlive->SetEnabled(true);
    if (cbWatchdog->Checked()) controlWatchdog(true);
    logFailure([] { setBootExecute(false); });
    logFailure([] { setCrashDumpEnabled(0); });
    Button2->SetCaption("Stop");
    startTuningStep();
    testing = true;
    Button3->SetEnabled(false);
}

void TfrmPellamMain::startTuningStep() {
    hdTuning_ = std::make_unique<Worker>([this] { tuningStepThread(); });
}

void TfrmPellamMain::tuningStepThread() {
    clearLog();
    auto settings = std::make_shared<StepSettings>();
    workerSynchronize([this, settings] {
        StepSettings& s = *settings;
        s.gui = gui->Checked();
        s.guiStarted = guiStarted;
        guiStarted = true;
        s.tuning = cbTuning->Checked();
        s.watchdog = cbWatchdog->Checked();
        s.step = udStep->Position();
        if (startFromLast) s.fromLast = lastWorkingFsb;
        startFromLast = false;
        s.saveback[0] = udSaveback->Position();
        s.saveback[1] = udSaveback2->Position();
        s.saveback[2] = udSaveback3->Position();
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
            if (testing) (autoMode ? Button4 : Button2)->Click();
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
        storeSafeClock(cur, s.saveback);
    }

    if (s.tuning && autoVoltage) {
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
    workerSynchronize([this, clock] { edtFsb->SetText(clock); });
    cacheItemText(ITEM_BCLK);
    cacheItemText(ITEM_CPU_RATIO);

    if (s.gui) {
        uiSafe->showCpuFrequency();
        uiSafe->refreshStatus();
        workerSleep(runDelays.screenLongMs);
    }
    workerSynchronize([this] { Button1->Click(); });
}

void TfrmPellamMain::tmrTakeABreakTimer(TObject*) {
    ProgressBar2->SetPosition(ProgressBar2->Position() - 1);
    if (ProgressBar2->Position() != 0) return;
    tmrTakeABreak->SetEnabled(false);
    startTuningStep();
}

void TfrmPellamMain::endWorkers() {
    tmrTakeABreak->SetEnabled(false);
    if (hdTuning_) hdTuning_->stop();
    if (hdBurn_) hdBurn_->stop();
}

void TfrmPellamMain::stopNextAuto() {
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

void TfrmPellamMain::announceAllTriesUsed() {
    addLog("");
    addLog("");
    addLog("***** stop pellam..........");
    continueAuto = false;
    completeReason = 1;
}

void TfrmPellamMain::stopAllTriesUsed() {
    announceAllTriesUsed();
    if (testing)
        Button4Click(Button4);  // the test and the run stop as "Stop" stops them
    else
        stopNextAuto();
}

// A try that cannot be recorded would let the machine hang and restart for ever at
// its safe clock: the run ends as when all tries are used, and concludes.
void TfrmPellamMain::concludeUnrecordedTry() {
    if (progressScreens) progressScreens->closeStop();
    stopAllTriesUsed();
    tmrDirect->SetEnabled(true);
}

void TfrmPellamMain::setDramFrequency(int option) {
    saveOption(ITEM_DRAM_FREQ, static_cast<uint32_t>(option));
    agingLog("setDramFrequency - opt: " + IntToStr(option));
}

// Like the thermal reboot, but the run's restart entry stays as it is and no marker
// is left: the next start finds the machine as after a hang at this step.
void TfrmPellamMain::stressErrorReboot() {
    if (progressScreens) progressScreens->closeStop();
    keepAutorun = true;
    Button4->Click();
    rebootSystem();
    Close();
}

void TfrmPellamMain::thermalReboot() {
    if (progressScreens) progressScreens->closeStop();
    testFailure = "thermal threshold";  // the clock that tripped never counts as working
    Button4->Click();
    setAutorun(true, 0);
    keepAutorun = true;
    TmFile(FILE_CREATE);
    rebootSystem();
    TmFile(FILE_CREATE);
    Close();
    TmFile(FILE_CREATE);
}

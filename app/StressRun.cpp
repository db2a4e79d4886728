// The stress test of the control window: its start thread, its end, and the
// timers that show its progress and the load.
#include "app/CpuUsage.h"
#include "app/RegisterAccess.h"
#include "app/RunDelays.h"
#include "app/RunState.h"
#include "app/StressTest.h"
#include "app/TuningRun.h"
#include "app/UiSafe.h"
#include "app/Unit1.h"
#include "app/Watchdog.h"
#include "base/AgingLog.h"
#include "base/MemoLog.h"
#include "firmware/ItemCatalog.h"
#include "firmware/Items.h"

#include <mmsystem.h>

#include <algorithm>
#include <memory>

namespace {

// What the stress start reads of the control window, on the main thread.
struct BurnSettings {
    bool gui = false;
    bool cpuStress = false;
    bool memoryTest = false;
    bool watchdog = false;
    int testSeconds = 0;
    HWND window = nullptr;
};

}  // namespace

void TfrmPellamMain::Button1Click(TObject*) {
    hdBurn_ = std::make_unique<Worker>([this] { burnThread(); });
}

void TfrmPellamMain::burnThread() {
    auto settings = std::make_shared<BurnSettings>();
    workerSynchronize([this, settings] {
        // Reports of an earlier test's programs do not count against this one.
        testFailure = "";
        takeStressReport();
        ProgressBar1->SetPosition(0);
        settings->gui = gui->Checked();
        settings->cpuStress = cpustress->Checked();
        settings->memoryTest = memory->Checked();
        settings->watchdog = cbWatchdog->Checked();
        settings->testSeconds = udTestSec->Position();
        settings->window = Handle();
    });
    const BurnSettings& s = *settings;
    if (s.gui) {
        uiSafe->showStressTest(0);
        uiSafe->playStep(2);
    }
    workerSynchronize([this] {
        tmrCpuUsage->SetEnabled(true);
        Button1->SetEnabled(false);
        testStart = timeGetTime();
    });
    if (s.cpuStress) {
        addLog("Start CPU Burning.........................");
        if (s.watchdog) waitWatchdog();
        startCpuStress(getProcessorCount());
    }
    if (s.memoryTest) {
        addLog("Start memory access.........");
        startMemoryTest(s.window);
    }
    workerSynchronize([this, seconds = s.testSeconds] {
        tmrCalitrateProgress->SetEnabled(true);
        tmrStopCalibrate->SetInterval(static_cast<unsigned>(seconds) * 1000u);
        tmrStopCalibrate->SetEnabled(true);
    });
}

void TfrmPellamMain::tmrStopCalibrateTimer(TObject*) {
    tmrStopCalibrate->SetEnabled(false);
    // A stress start still under way would start its programs after their stop.
    if (hdBurn_) hdBurn_->stop();
    stopCpuStress();
    stopMemoryTest();
    Sleep(runDelays.childrenEndMs);
    tmrCalitrateProgress->SetEnabled(false);
    tmrCpuUsage->SetEnabled(false);
    ProgressBar1->SetPosition(ProgressBar1->Max());
    if (gui->Checked()) uiSafe->showStressTest(ProgressBar1->Max());
    // A failed test never records its clock; a wrong result sent before the programs
    // ended fails it, as one seen during it.
    if (testFailure.IsEmpty()) testFailure = takeStressReport();
    if (!testFailure.IsEmpty()) {
        if (testing) {
            stressFailed();
        } else {
            Button1->SetEnabled(true);
        }
        return;
    }
    const int clock = static_cast<int>(getCurrentOption(ITEM_BCLK));
    // The next boot's clock follows the clock that passed before it counts as working,
    // so that a hang from here on is resumed as a hang.
    if (testing && autoMode) {
        const int saveback[3] = {udSaveback->Position(), udSaveback2->Position(), udSaveback3->Position()};
        storeSafeClock(clock, saveback);
    }
    saveLastWorkingFsb(clock);
    addLog("OK....");
    if (!testing) {
        Button1->SetEnabled(true);
        return;
    }
    Sleep(runDelays.breakDelayMs);
    ProgressBar2->SetMax(udBreak->Position());
    ProgressBar2->SetPosition(udBreak->Position());
    tmrTakeABreak->SetEnabled(true);
}

void TfrmPellamMain::tmrCalitrateProgressTimer(TObject*) {
    ProgressBar1->SetPosition(static_cast<int>((timeGetTime() - testStart) / 1000u));
    if (gui->Checked()) uiSafe->showStressTest(ProgressBar1->Position());
    thermalWatch();
    if (!testing) return;  // the thermal reboot has stopped the test
    if (testFailure.IsEmpty()) testFailure = takeStressReport();
    if (!testFailure.IsEmpty()) stressFailed();
}

// A stress program found a wrong result: the test fails, and its clock never counts
// as working. In a run the step fails as a hang at its clock would: the machine
// reboots at once into the stored safe clock, and the next start resumes the run.
void TfrmPellamMain::stressFailed() {
    const AnsiString line = "***** stress test error: " + testFailure;
    addLog(line);
    agingLog(line);
    if (autoMode)
        stressErrorReboot();
    else
        Button2->Click();
}

// A tripped thermal threshold reboots the machine through the thermal reboot
// sequence, which stops this timer.
void TfrmPellamMain::thermalWatch() {
    const bool tripped = isThermalThresholdActive();
    if (tripped != lastTmState) agingLog(tripped ? "TM set....." : "TM reset.....");
    if (tripped) {
        agingLog("tm reboot event acitvate.....");
        uiSafe->tmReboot();
    }
    lastTmState = tripped;
}

void TfrmPellamMain::tmrCpuUsageTimer(TObject*) {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    const bool known = memoryStatusQuery(&status);
    const uint64_t totalKb = status.ullTotalPhys / 1024;
    const uint64_t availableKb = status.ullAvailPhys / 1024;
    if (known) {
        Label12->SetCaption(AnsiString().sprintf("%llu", static_cast<unsigned long long>(totalKb)));
        Label13->SetCaption(AnsiString().sprintf("%llu", static_cast<unsigned long long>(availableKb)));
    }
    const float* usages = getCpuUsage();
    for (int i = 0; i < cpuCount; ++i)
        if (TCGauge* g = gauge(i + 1)) g->SetProgress(static_cast<int>(usages[i]));
    int percent = 0;
    if (known && totalKb > 0) {
        const float total = static_cast<float>(totalKb);
        const float available = static_cast<float>(availableKb);
        percent = static_cast<int>((total - available) * 100 / total);
    }
    if (gui->Checked()) uiSafe->showUsage(percent, usages, cpuCount);
}

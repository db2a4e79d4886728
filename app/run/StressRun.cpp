// The stress test of the run: its start thread, its end, and its progress with the
// thermal watch.
#include "app/run/RegisterAccess.h"
#include "app/run/Run.h"
#include "app/run/RunDelays.h"
#include "app/run/RunState.h"
#include "app/run/StressTest.h"
#include "app/run/TuningRun.h"
#include "app/run/UiSafe.h"
#include "app/run/Watchdog.h"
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

void Run::startStressTest() {
    hdBurn_ = std::make_unique<Worker>([this] { burnThread(); });
}

void Run::burnThread() {
    auto settings = std::make_shared<BurnSettings>();
    workerSynchronize([this, settings] {
        // Reports of an earlier test's programs do not count against this one.
        testFailure = "";
        takeStressReport();
        ui_.ProgressBar1->SetPosition(0);
        const RunSettings w = window_.settings();
        settings->gui = window_.guiChecked();
        settings->cpuStress = w.cpuStress;
        settings->memoryTest = w.memoryTest;
        settings->watchdog = w.watchdog;
        settings->testSeconds = w.testSeconds;
        settings->window = window_.windowHandle();
    });
    const BurnSettings& s = *settings;
    if (s.gui) {
        uiSafe->showStressTest(0);
        uiSafe->playStep(2);
    }
    workerSynchronize([this] {
        ui_.tmrCpuUsage->SetEnabled(true);
        ui_.Button1->SetEnabled(false);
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
        ui_.tmrCalitrateProgress->SetEnabled(true);
        ui_.tmrStopCalibrate->SetInterval(static_cast<unsigned>(seconds) * 1000u);
        ui_.tmrStopCalibrate->SetEnabled(true);
    });
}

void Run::endStressTest() {
    ui_.tmrStopCalibrate->SetEnabled(false);
    // A stress start still under way would start its programs after their stop.
    if (hdBurn_) hdBurn_->stop();
    stopCpuStress();
    stopMemoryTest();
    Sleep(runDelays.childrenEndMs);
    ui_.tmrCalitrateProgress->SetEnabled(false);
    ui_.tmrCpuUsage->SetEnabled(false);
    ui_.ProgressBar1->SetPosition(ui_.ProgressBar1->Max());
    if (window_.guiChecked()) uiSafe->showStressTest(ui_.ProgressBar1->Max());
    // A failed test never records its clock; a wrong result sent before the programs
    // ended fails it, as one seen during it.
    if (testFailure.IsEmpty()) testFailure = takeStressReport();
    if (!testFailure.IsEmpty()) {
        if (testing) {
            stressFailed();
        } else {
            ui_.Button1->SetEnabled(true);
        }
        return;
    }
    const int clock = static_cast<int>(getCurrentOption(ITEM_BCLK));
    // The next boot's clock follows the clock that passed before it counts as working,
    // so that a hang from here on is resumed as a hang.
    if (testing && autoMode) {
        storeSafeClock(clock, safeClockSettings());
    }
    saveLastWorkingFsb(clock);
    addLog("OK....");
    if (!testing) {
        ui_.Button1->SetEnabled(true);
        return;
    }
    Sleep(runDelays.breakDelayMs);
    const int breakSeconds = window_.settings().breakSeconds;
    ui_.ProgressBar2->SetMax(breakSeconds);
    ui_.ProgressBar2->SetPosition(breakSeconds);
    ui_.tmrTakeABreak->SetEnabled(true);
}

void Run::showStressProgress() {
    ui_.ProgressBar1->SetPosition(static_cast<int>((timeGetTime() - testStart) / 1000u));
    if (window_.guiChecked()) uiSafe->showStressTest(ui_.ProgressBar1->Position());
    thermalWatch();
    if (!testing) return;  // the thermal reboot has stopped the test
    if (testFailure.IsEmpty()) testFailure = takeStressReport();
    if (!testFailure.IsEmpty()) stressFailed();
}

// A stress program found a wrong result: the test fails, and its clock never counts
// as working. In a run the step fails as a hang at its clock would: the machine
// reboots at once into the stored safe clock, and the next start resumes the run.
void Run::stressFailed() {
    const AnsiString line = "***** stress test error: " + testFailure;
    addLog(line);
    agingLog(line);
    if (autoMode)
        stressErrorReboot();
    else
        toggleTest();
}

// A tripped thermal threshold reboots the machine through the thermal reboot
// sequence, which stops this timer.
void Run::thermalWatch() {
    const bool tripped = isThermalThresholdActive();
    if (tripped != lastTmState) agingLog(tripped ? "TM set....." : "TM reset.....");
    if (tripped) {
        agingLog("tm reboot event acitvate.....");
        uiSafe->tmReboot();
    }
    lastTmState = tripped;
}

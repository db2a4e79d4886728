/*
 * Joins the progress screens and the program in both directions. The functions in presentationHost
 * let the screens read the control window and the run's state and stop the run. In the other
 * direction, calls on progressScreens are forwarded to the form that shows them. The two sides
 * therefore meet only here.
 */
#include "app/Presentation.h"

#include "app/CommandLine.h"
#include "app/Unit1.h"
#include "app/run/RunState.h"
#include "app/run/UiSafe.h"
#include "screens/GuiBackground.h"
#include "screens/GuiClock.h"
#include "screens/GuiComplete.h"
#include "screens/GuiCounter.h"
#include "screens/GuiMaster.h"
#include "screens/GuiSlave.h"
#include "screens/GuiStop.h"
#include "screens/ProgressForms.h"

namespace {

// Holds no state; each call goes straight to a global form pointer, so the forms must exist before
// the first call.
class Presentation : public ProgressScreens {
public:
    void showStressTest(int seconds) override { frmGuiSlave->showStressTest(seconds); }
    void playStep(int stage) override { frmGuiMaster->playStep(stage); }
    void resetPercentage() override { frmGuiSlave->resetPercentage(); }
    void showVoltage(int mode) override { frmGuiSlave->showVoltage(mode); }
    void showCpuFrequency() override { frmGuiSlave->showCpuFrequency(); }
    void refreshStatus() override { frmGuiClock->refreshStatus(); }
    void showCounter(int seconds) override { frmGuiCounter->showCounter(seconds); }
    void closeCounter() override { frmGuiCounter->Close(); }
    void showGui(int mode) override { frmGuiBackground->showGui(mode); }
    void showUsage(int memoryPercent, const float* usages, int count) override {
        frmGuiSlave->showUsage(memoryPercent, usages, count);
    }
    void closeStop() override { frmGuiStop->Close(); }
    // Modal, so the call returns only after the form has been closed.
    void showComplete() override { frmGuiComplete->ShowModal(); }
};

}  // namespace

void createPresentation() {
    // These functions read the globals when called, not now, so the screens see current values.
    presentationHost.countdownMs = [] { return frmPellamMain->tmrStartAuto->Interval(); };
    presentationHost.testSeconds = [] { return frmPellamMain->ProgressBar1->Max(); };
    presentationHost.stopRun = [] {
        writeSavFile();
        uiSafe->stopFromGui();
    };
    presentationHost.completed = [] {
        // With closeByStop the control window is hidden and the user cannot close it, so the end
        // of the run does.
        if (closeByStop) frmPellamMain->Close();
    };
    presentationHost.cpuCount = [] { return frmPellamMain->cpuCount; };
    presentationHost.defaultBclk = [] { return defaultBclk; };
    presentationHost.startBclk = [] { return startBclk; };
    // The index is used as given; the caller must keep it within the array.
    presentationHost.defaultVoltageText = [](int index) { return defaultVoltageText[index]; };

    // The host functions are set before this, so a form can already use them while it is being
    // created.
    createProgressForms();
    // Static because progressScreens keeps its address after this function returns.
    static Presentation presentation;
    progressScreens = &presentation;
}

// The presentation wired to the control window: screen updates from a worker thread
// reach the dials window; the thermal reboot closes the open presentation once.
#include "RunFixture.h"
#include "app/Presentation.h"
#include "app/run/Reboot.h"
#include "app/run/RestartEntry.h"
#include "app/run/RunState.h"
#include "app/run/UiSafe.h"
#include "screens/GuiBackground.h"
#include "screens/GuiMaster.h"
#include "screens/GuiSlave.h"
#include "screens/GuiStop.h"
#include "vcl/GdiplusSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

class PresentationRun : public runtest::RunFixture {
protected:
    static void SetUpTestSuite() {
        RunFixture::SetUpTestSuite();
        gdiplus_ = new vcl::GdiplusSession();  // for the program's life, as the entry's
    }

    // The control window, then the presentation for it (once for the test program).
    // The main form, whose close would end the message loop, is a form of the test's.
    TfrmPellamMain& createWithPresentation() {
        TfrmPellamMain& f = create(2, true);
        if (!Application->MainForm()) Application->CreateForm(&mainForm_);
        if (!frmGuiBackground) createPresentation();
        return f;
    }

    inline static vcl::GdiplusSession* gdiplus_ = nullptr;
    inline static TForm* mainForm_ = nullptr;
};

TEST_F(PresentationRun, WorkerUpdatesReachTheDialsWindow) {
    createWithPresentation();
    TfrmGuiSlave& s = *frmGuiSlave;
    std::thread step([] {
        uiSafe->playStep(0);
        uiSafe->showVoltage(1);
    });
    guitest::pumpUntil([&] { return s.movies[TfrmGuiSlave::kVoltageSlot]->Visible(); }, 5000);
    step.join();
    EXPECT_TRUE(s.movies[TfrmGuiSlave::kVoltageSlot]->Visible());
    std::atomic<bool> done{false};
    std::thread stress([&] {
        uiSafe->showStressTest(0);
        const float usages[2] = {50, 60};
        uiSafe->showUsage(40, usages, 2);
        done = true;
    });
    guitest::pumpUntil([&] { return done.load(); }, 5000);
    stress.join();
    EXPECT_TRUE(s.memoryDial->Visible());
    EXPECT_FALSE(s.movies[TfrmGuiSlave::kVoltageSlot]->Visible());
    s.showMovies(0xFF, false);
}

UINT rebootFlags = 0;
BOOL WINAPI recordReboot(UINT flags, DWORD) {
    rebootFlags = flags;
    return TRUE;
}

// The presentation is open but not modal when the threshold trips: the stop window's
// close closes the family once, and the machine is asked to reboot.
TEST_F(PresentationRun, ThermalRebootClosesTheOpenPresentationOnce) {
    TfrmPellamMain& f = createWithPresentation();
    rebootRequest = recordReboot;
    rebootFlags = 0;
    f.Button4->Click();
    frmGuiBackground->guiMode = TfrmGuiBackground::kTuningScreens;
    frmGuiBackground->Show();
    ASSERT_TRUE(frmGuiBackground->shown);
    uiSafe->tmReboot();
    rebootRequest = ExitWindowsEx;
    EXPECT_EQ(rebootFlags, static_cast<UINT>(EWX_REBOOT | EWX_FORCE));
    EXPECT_FALSE(frmGuiBackground->shown);
    for (TForm* form : {static_cast<TForm*>(frmGuiBackground), static_cast<TForm*>(frmGuiStop),
                        static_cast<TForm*>(frmGuiMaster), static_cast<TForm*>(frmGuiSlave)})
        EXPECT_FALSE(IsWindowVisible(form->Handle())) << form->Name().str();
    EXPECT_FALSE(f.run().testing);
    keepAutorun = false;
    setAutorun(false, 0);
}

}  // namespace

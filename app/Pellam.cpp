// Pellam.cpp - the program entry.
#include "app/CommandLine.h"
#include "app/Presentation.h"
#include "app/RealTimeSupport.h"
#include "app/Unit1.h"
#include "app/run/RestartEntry.h"
#include "app/run/RunState.h"
#include "app/run/StressTest.h"
#include "firmware/AcpiDriver.h"
#include "screens/Translate.h"
#include "vcl/Forms.h"
#include "vcl/GdiplusSession.h"

#include <windows.h>

#include <exception>

// Runs the start-up checks, then the forms and the message loop, then the clean-up. The ACPI
// device is opened first because the real-time check reads firmware items.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    openAcpiDevice();
    if (realTimeSupportOn()) {
        setAutorun(false, 0);
        MessageBoxA(nullptr, kRealTimeSupportMessage, "Pellam", MB_OK);
        return 0;
    }

    loadMultiLang();

    ModeSwitches switches = scanModeSwitches(programParams());
    directStart = switches.directStart;
    closeByStop = switches.closeByStop;
    swDebug = switches.swDebug;
    // One of the two must hold to go on. "direct" alone passes because it also sets closeByStop;
    // no switch at all ends the program with exit code 1.
    if (!closeByStop && !swDebug) return 1;
    if (closeByStop) Application->SetShowMainForm(false);

    try {
        // Scoped to the try block, so it covers form creation and the message loop and also ends
        // when an exception leaves them.
        vcl::GdiplusSession gdiplus;
        Application->Initialize();
        Application->SetTitle("Pellam");
        Application->CreateForm(&frmPellamMain);
        // Needs frmPellamMain, so it follows CreateForm.
        createPresentation();
        // The two tests overlap: a direct start with completeReason 0 enables both timers, a start
        // that concludes a run enables tmrDirect alone.
        if (directStart || completeReason > 0) frmPellamMain->tmrDirect->SetEnabled(true);
        if (completeReason == 0) frmPellamMain->tmrDirectShowCounter->SetEnabled(true);
        Application->Run();
    } catch (Exception& e) {
        Application->ShowException(e);
    } catch (std::exception& e) {  // bad_alloc and the standard library's own
        Application->ShowException(Exception(e.what()));
    }
    // The stress programs never outlive the program.
    stopCpuStress();
    stopMemoryTest();
    return 0;
}

// Pellam.cpp - the program entry.
#include "app/CommandLine.h"
#include "app/RealTimeSupport.h"
#include "app/RunState.h"
#include "app/Unit1.h"
#include "firmware/AcpiDriver.h"
#include "screens/Translate.h"
#include "vcl/Forms.h"

#include <windows.h>

#include <objidl.h>  // PROPID, which the lean windows.h leaves out

#include <gdiplus.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    openAcpiDevice();
    if (realTimeSupportOn()) {
        MessageBoxA(nullptr, kRealTimeSupportMessage, "Pellam", MB_OK);
        Application->Terminate();
        return 0;
    }

    loadMultiLang();

    ModeSwitches switches = scanModeSwitches(programParams());
    directStart = switches.directStart;
    closeByStop = switches.closeByStop;
    swDebug = switches.swDebug;
    if (!closeByStop && !swDebug) return 1;
    if (closeByStop) Application->SetShowMainForm(false);

    try {
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR gdiplusToken = 0;
        Gdiplus::GdiplusStartup(&gdiplusToken, &input, nullptr);

        Application->Initialize();
        Application->SetTitle("Pellam");
        Application->CreateForm(&frmPellamMain);
        if (directStart || completeReason > 0) frmPellamMain->tmrDirect->SetEnabled(true);
        if (completeReason == 0) frmPellamMain->tmrDirectShowCounter->SetEnabled(true);
        Application->Run();

        Gdiplus::GdiplusShutdown(gdiplusToken);
    } catch (Exception& e) {
        Application->ShowException(e);
    }
    return 0;
}

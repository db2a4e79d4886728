#include "screens/GuiBackground.h"

#include "screens/GuiClock.h"
#include "screens/GuiCounter.h"
#include "screens/GuiMaster.h"
#include "screens/GuiSlave.h"
#include "screens/GuiStop.h"
#include "screens/Logo.h"
#include "screens/ProgressForm.h"
#include "screens/SkinDraw.h"

TfrmGuiBackground* frmGuiBackground = nullptr;

namespace {
constexpr BYTE kBackdropAlpha = 248;
}

TfrmGuiBackground::TfrmGuiBackground(TComponent* owner) : TForm(owner) {
    SetName("frmGuiBackground");
    SetBorderStyle(bsNone);
    SetWindowState(wsMaximized);
    Background = new TImage(this);
    Background->SetName("Background");
    Background->SetParent(this);
    OnCreate = Bind(this, &TfrmGuiBackground::FormCreate);
    OnShow = Bind(this, &TfrmGuiBackground::FormShow);
    OnClose = Bind(this, &TfrmGuiBackground::FormClose);
}

void TfrmGuiBackground::FormCreate(TObject*) {
    int width = 0, height = 0;
    getScreenSize(&width, &height);
    SetBounds(0, 0, width, height);
    clearImage(Background, width, height);
    drawPng(Background, 0, 0, "\\bg_smoke02.png");
    Background->SetAutoSize(false);
    Background->SetBounds(0, 0, width, height);
    layeredWindow.SetUseAlpha(true);
    layeredWindow.SetAlpha(kBackdropAlpha);
    layeredWindow.Apply(Handle());
}

void TfrmGuiBackground::showGui(int mode) {
    guiMode = mode;
    if (shown)
        FormShow(this);
    else
        ShowModal();
}

void TfrmGuiBackground::FormShow(TObject*) {
    if (guiMode == kTuningScreens) {
        frmGuiMaster->playStep(0);
        frmGuiMaster->Show();
        frmGuiSlave->Show();
        frmGuiClock->refreshStatus();
        frmGuiClock->Show();
    } else if (guiMode == kCountdownScreen) {
        frmGuiCounter->startCounter(static_cast<int>(presentationHost.countdownMs() / 1000));
    }
    SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    frmLogo->Show();
    frmGuiStop->Show();
    shown = true;
}

// Each member of the family closes the backdrop in turn; those closes return at once.
void TfrmGuiBackground::FormClose(TObject*, TCloseAction&) {
    if (closing_) return;
    closing_ = true;
    shown = false;
    for (TForm* form :
         {static_cast<TForm*>(frmLogo), static_cast<TForm*>(frmGuiMaster), static_cast<TForm*>(frmGuiSlave),
          static_cast<TForm*>(frmGuiClock), static_cast<TForm*>(frmGuiStop), static_cast<TForm*>(frmGuiCounter)})
        form->Close();
    closing_ = false;
}

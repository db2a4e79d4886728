/*
 * Shows a single button movie in a layered window and passes its clicks to presentationHost.
 * FormCreate makes the button hidden, labels it and sets its call-back; FormShow places and
 * reveals it, and FormClose hides it and closes the backdrop too. setButtonLabel is shared with
 * other screens that have a button movie.
 */
#include "screens/GuiStop.h"

#include "screens/GuiBackground.h"
#include "screens/SkinDraw.h"
#include "screens/Translate.h"

TfrmGuiStop* frmGuiStop = nullptr;

// The backdrop pointer is read at construction, so frmGuiBackground has to be set before this form
// is made.
TfrmGuiStop::TfrmGuiStop(TComponent* owner) : TProgressForm(owner, frmGuiBackground, true) {
    SetName("frmGuiStop");
    Background = image("Background", true);
    OnCreate = Bind(this, &TfrmGuiStop::FormCreate);
    OnShow = Bind(this, &TfrmGuiStop::FormShow);
    OnClose = Bind(this, &TfrmGuiStop::FormClose);
}

void setButtonLabel(TTransFlash* button, const char* key) {
    // Translated once, then the same text goes to all three labels.
    const std::wstring text = ToWide(translateStr(key));
    for (const wchar_t* label : {L"changeLabel3", L"changeLabel2", L"changeLabel1"}) button->CallFunction(label, text);
}

void TfrmGuiStop::FormCreate(TObject*) {
    layeredWindow.SetTransparent(true);
    layeredWindow.SetUseAlpha(true);
    layeredWindow.SetUseColorKey(true);
    layeredWindow.Update(this, Background->Picture()->Bitmap());
    stopButton = new TTransFlash(Handle(), moviePath("stop02.swf"));
    stopButton->SetSize(130, 30);
    stopButton->SetVisible(false);
    setButtonLabel(stopButton, "Stop");
    stopButton->SetCallback(stopButtonCallback);
}

void TfrmGuiStop::FormShow(TObject*) {
    int width = 0, height = 0;
    getScreenSize(&width, &height);
    // Worked out at each show, so it follows the current screen size. With a 130 x 30 button this
    // leaves 10 pixels to the right and bottom edges: (884, 728) at 1024 x 768.
    stopButton->SetPosition(width - 140, height - 40);
    stopButton->SetVisible(true);
}

void TfrmGuiStop::FormClose(TObject*, TCloseAction&) {
    stopButton->SetVisible(false);
    frmGuiBackground->Close();
}

void __cdecl stopButtonCallback(int32_t, int32_t, int32_t, int32_t) {
    presentationHost.stopRun();
}

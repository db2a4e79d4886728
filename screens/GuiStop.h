// GuiStop.h - TfrmGuiStop, the Stop button in the screen's bottom-right corner: a
// click saves the snapshot of the item values and stops the run.
#pragma once

#include "screens/ProgressForm.h"
#include "screens/TransFlash.h"

class TfrmGuiStop : public TProgressForm {
public:
    explicit TfrmGuiStop(TComponent* owner);

    TImage* Background;  // stays empty: only the button movie is seen
    vessa::TPerPixelLayeredWindowMaker layeredWindow;
    TTransFlash* stopButton = nullptr;

    void FormCreate(TObject* sender);
    void FormShow(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
};

extern TfrmGuiStop* frmGuiStop;

// The Stop movie's call-back: any call is a click.
void __cdecl stopButtonCallback(int32_t, int32_t, int32_t, int32_t);
// Sends the translation of `key` to a button movie's three labels.
void setButtonLabel(TTransFlash* button, const char* key);

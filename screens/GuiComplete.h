// GuiComplete.h - TfrmGuiComplete, the completion screen of a concluded run: a panel
// with the title, the status line, the date and an OK button, shown modally.
#pragma once

#include "screens/ProgressForm.h"
#include "screens/TransFlash.h"

class TfrmGuiComplete : public TProgressForm {
public:
    explicit TfrmGuiComplete(TComponent* owner);

    TImage* Background;  // the whole screen, the window's content
    TImage* tmpBg;       // the panel picture
    vessa::TPerPixelLayeredWindowMaker layeredWindow;
    TTransFlash* okButton = nullptr;

    // The panel picture and the status line, at the panel's place.
    void drawPanel();

    void FormCreate(TObject* sender);
    void FormShow(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);

private:
    // The panel's top-left corner: centred on the screen.
    POINT panelOrigin() const;
};

extern TfrmGuiComplete* frmGuiComplete;

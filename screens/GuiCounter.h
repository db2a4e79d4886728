// GuiCounter.h - TfrmGuiCounter, the countdown screen of a resumed run: the seconds
// left, the status line and a notice that the run goes on unless Stop is clicked.
#pragma once

#include "screens/ProgressForm.h"

class TfrmGuiCounter : public TProgressForm {
public:
    explicit TfrmGuiCounter(TComponent* owner);

    TImage* Background;  // the whole screen, the window's content
    TImage* imgCounter;  // the strip of second digits
    TImage* tmp;         // each digit picture, loaded before it is copied
    vessa::TPerPixelLayeredWindowMaker layeredWindow;

    // Draws the whole screen for `seconds` and shows it.
    void showCounter(int seconds);
    // showCounter, then the form appears.
    void startCounter(int seconds);
    // The status line of the item texts at (x0, y0) on Background.
    void drawStatus(int x0, int y0);

    void FormCreate(TObject* sender);
};

extern TfrmGuiCounter* frmGuiCounter;

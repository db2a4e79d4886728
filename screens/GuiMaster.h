// GuiMaster.h - TfrmGuiMaster, the tuning-stage window: it hosts the stage animation.
#pragma once

#include "screens/ProgressForm.h"
#include "screens/TransFlash.h"

class TfrmGuiMaster : public TProgressForm {
public:
    static constexpr int kEndOfStep = 99;

    explicit TfrmGuiMaster(TComponent* owner);

    TImage* Background;  // stays empty: the window shows only the movie
    vessa::TPerPixelLayeredWindowMaker layeredWindow;
    TTransFlash* movie = nullptr;  // the stage animation; lives as long as the program

    // Places the animation and starts stage 0 (voltage), 1 (CPU), 2 (stress test) or
    // kEndOfStep; another stage only places it.
    void playStep(int step);

    void FormCreate(TObject* sender);
    void FormShow(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
};

extern TfrmGuiMaster* frmGuiMaster;

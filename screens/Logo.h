// Logo.h - TfrmLogo, the logo in the screen's top-left corner, sized by the screen.
#pragma once

#include "screens/ProgressForm.h"

class TfrmLogo : public TProgressForm {
public:
    explicit TfrmLogo(TComponent* owner);

    TImage* Background;
    vessa::TPerPixelLayeredWindowMaker layeredWindow;

    // The logo picture for a screen `width` pixels wide.
    static const char* logoPicture(int width);

    void FormCreate(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
};

extern TfrmLogo* frmLogo;

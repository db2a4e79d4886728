/*
 * Shows a logo picture as a layered, click-through window at (10, 10) on the screen. Creation
 * picks the picture by screen width, loads it into Background and passes that bitmap to the
 * layered window; closing the logo also closes frmGuiBackground.
 */
#include "screens/Logo.h"

#include "screens/GuiBackground.h"
#include "screens/PngReader.h"
#include "screens/SkinDraw.h"

TfrmLogo* frmLogo = nullptr;

TfrmLogo::TfrmLogo(TComponent* owner) : TProgressForm(owner, frmGuiBackground, false) {
    SetName("frmLogo");
    Background = image("Background", true);
    OnCreate = Bind(this, &TfrmLogo::FormCreate);
    OnClose = Bind(this, &TfrmLogo::FormClose);
}

const char* TfrmLogo::logoPicture(int width) {
    // A 1366-pixel screen fails the first test and passes the second, so it gets logo02.
    if (width <= 1280) return "\\logo01.png";
    if (width <= 1440) return "\\logo02.png";
    return "\\logo03.png";
}

void TfrmLogo::FormCreate(TObject*) {
    int width = 0;
    getScreenSize(&width, nullptr);
    LoadPNG(Background->Picture()->Bitmap(), logoPicture(width));
    layeredWindow.SetTransparent(true);
    layeredWindow.SetUseAlpha(true);
    layeredWindow.Update(this, Background->Picture()->Bitmap());
    SetBounds(10, 10, Background->Picture()->Width(), Background->Picture()->Height());
}

void TfrmLogo::FormClose(TObject*, TCloseAction&) {
    frmGuiBackground->Close();
}

/*
 * Gives the presentation's forms their common base: the constructor removes the border and sizes a
 * maximised form to the screen, while CreateParams makes the window a popup of the owner that the
 * constructor stored.
 */
#include "screens/ProgressForm.h"

#include "base/ProgramFiles.h"
#include "screens/SkinDraw.h"

PresentationHost presentationHost;

TProgressForm::TProgressForm(TComponent* owner, TForm* windowOwner, bool maximised)
    : TForm(owner), windowOwner_(windowOwner) {
    SetBorderStyle(bsNone);
    if (!maximised) return;
    int width = 0, height = 0;
    getScreenSize(&width, &height);
    SetBounds(0, 0, width, height);
    SetWindowState(wsMaximized);
}

void TProgressForm::CreateParams(TCreateParams& params) {
    // The base fills params first; afterwards the window owner, if given, replaces its choice of
    // parent.
    TForm::CreateParams(params);
    if (!windowOwner_) return;
    params.Style |= WS_POPUP;
    params.WndParent = windowOwner_->Handle();
}

TImage* TProgressForm::image(const char* name, bool autoSize) {
    auto* picture = new TImage(this);
    picture->SetName(name);
    picture->SetParent(this);
    picture->SetAutoSize(autoSize);
    return picture;
}

std::wstring moviePath(const char* file) {
    return ToWide(programFolder() + "res2\\" + file);
}

/*
 * Hosts one movie in a layered window and switches it between stages. FormCreate makes the movie,
 * which playStep, FormShow and FormClose then use without a check, so it has to run before them.
 * playStep places the movie and sends it a stage command; showing and hiding follow the form, and
 * closing the form also closes the backdrop.
 */
#include "screens/GuiMaster.h"

#include "screens/GuiBackground.h"
#include "screens/SkinDraw.h"

TfrmGuiMaster* frmGuiMaster = nullptr;

namespace {

// Calls coming from the movie are accepted and ignored.
void __cdecl masterMovieCallback(int32_t, int32_t, int32_t, int32_t) {}

}  // namespace

TfrmGuiMaster::TfrmGuiMaster(TComponent* owner) : TProgressForm(owner, frmGuiBackground, true) {
    SetName("frmGuiMaster");
    Background = image("Background", true);
    OnCreate = Bind(this, &TfrmGuiMaster::FormCreate);
    OnShow = Bind(this, &TfrmGuiMaster::FormShow);
    OnClose = Bind(this, &TfrmGuiMaster::FormClose);
}

void TfrmGuiMaster::FormCreate(TObject*) {
    layeredWindow.SetTransparent(true);
    layeredWindow.SetUseAlpha(true);
    layeredWindow.SetUseColorKey(true);
    layeredWindow.Update(this, Background->Picture()->Bitmap());
    movie = new TTransFlash(Handle(), moviePath("motherboard001.swf"));
    movie->SetCallback(masterMovieCallback);
}

void TfrmGuiMaster::playStep(int step) {
    int width = 0, height = 0;
    getScreenSize(&width, &height);
    // Screens lower than 800 move the movie up by 50 more: at 1024 x 768 it sits at (112, -90), at
    // 1280 x 1024 at (240, -40).
    const int offset = height < 800 ? 50 : 0;
    movie->SetPosition((width - 800) / 2, -40 - offset);
    movie->SetSize(800, 600);
    // A step outside 0, 1, 2 and 99 leaves the command null, so nothing is sent and the movie
    // keeps its current stage.
    const wchar_t* command = step == 0            ? L"playvoltage"
                             : step == 1          ? L"playcpu"
                             : step == 2          ? L"playstress"
                             : step == kEndOfStep ? L"playend"
                                                  : nullptr;
    if (command) movie->CallFunction(L"externalCommand", command);
}

void TfrmGuiMaster::FormShow(TObject*) {
    movie->SetVisible(true);
}

void TfrmGuiMaster::FormClose(TObject*, TCloseAction&) {
    movie->SetVisible(false);
    frmGuiBackground->Close();
}

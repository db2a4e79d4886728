/*
 * Shows a centred result panel on a full-screen layered picture and waits for its OK button.
 * FormCreate loads the panel picture and makes the button once; each FormShow draws panel, status
 * line, title and date on Background and only then hands the picture to the window. Positions come
 * from panelOrigin, which depends on the loaded panel picture. A click closes the form and then
 * reports to presentationHost.
 */
#include "screens/GuiComplete.h"

#include "screens/GuiStop.h"
#include "screens/PngReader.h"
#include "screens/SkinDraw.h"
#include "screens/StatusLine.h"
#include "screens/Translate.h"

TfrmGuiComplete* frmGuiComplete = nullptr;

namespace {

constexpr int kTextSize = 10;
constexpr uint32_t kWhite = 0xFFFFFFFF;

void __cdecl okButtonCallback(int32_t, int32_t, int32_t, int32_t) {
    // The close is requested before the host is told, and the four arguments are ignored.
    frmGuiComplete->Close();
    presentationHost.completed();
}

}  // namespace

TfrmGuiComplete::TfrmGuiComplete(TComponent* owner) : TProgressForm(owner, Application->MainForm(), true) {
    SetName("frmGuiComplete");
    Background = image("Background", false);
    tmpBg = image("tmpBg", true);
    OnCreate = Bind(this, &TfrmGuiComplete::FormCreate);
    OnShow = Bind(this, &TfrmGuiComplete::FormShow);
    OnClose = Bind(this, &TfrmGuiComplete::FormClose);
}

POINT TfrmGuiComplete::panelOrigin() const {
    int width = 0, height = 0;
    getScreenSize(&width, &height);
    // Needs the panel picture loaded, since its size decides the corner. A 400 x 200 panel on a
    // 1024 x 768 screen would start at (312, 284).
    return {(width - tmpBg->Picture()->Width()) / 2, (height - tmpBg->Picture()->Height()) / 2};
}

void TfrmGuiComplete::FormCreate(TObject*) {
    layeredWindow.SetUseAlpha(true);
    layeredWindow.SetUseColorKey(true);
    LoadPNG(tmpBg->Picture()->Bitmap(), "\\successful.png");
    layeredWindow.Update(this, Background->Picture()->Bitmap());
    okButton = new TTransFlash(Handle(), moviePath("successful02.swf"));
    setButtonLabel(okButton, "OK");
    int width = 0, height = 0;
    getScreenSize(&width, &height);
    clearImage(Background, width, height);
    const POINT at = panelOrigin();
    // The button is 115 x 30, so these offsets leave 15 pixels to the panel's right edge and 13 to
    // its bottom.
    okButton->SetPosition(at.x + tmpBg->Picture()->Width() - 130, at.y + tmpBg->Picture()->Height() - 43);
    okButton->SetSize(115, 30);
    okButton->SetVisible(false);
    okButton->SetCallback(okButtonCallback);
}

void TfrmGuiComplete::drawPanel() {
    const POINT at = panelOrigin();
    Background->Canvas()->Draw(at.x, at.y, tmpBg->Picture()->Bitmap());
    drawStatusLine(Background, at.x + 115, at.y + 80,
                   statusTexts(currentBclkMhz(), currentRatio(), bclkOptionMhz(presentationHost.defaultBclk()), "00"));
}

void TfrmGuiComplete::FormShow(TObject*) {
    // The panel goes down first, since the title and date lie within its area and would be drawn
    // over.
    drawPanel();
    const POINT at = panelOrigin();
    drawText(Background, at.x + 20, at.y + 20, translateStr("Pellam Successful!"), kWhite, kTextSize);
    drawText(Background, at.x + 353, at.y + 172, FormatDateTime("YYYY/MM/DD", Date()), kWhite, kTextSize);
    layeredWindow.Update(this, Background->Picture()->Bitmap());
    okButton->SetVisible(true);
}

void TfrmGuiComplete::FormClose(TObject*, TCloseAction&) {
    okButton->SetVisible(false);
}

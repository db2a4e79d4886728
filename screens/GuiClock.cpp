/*
 * Builds a small status panel out of digit and symbol pictures and shows it as a layered window.
 * FormCreate sets up the bitmaps and draws a first panel; after that refreshStatus passes the
 * current values to showStatus. That method splits the values into texts and lays them out in two
 * rows through putDigits and put, which share tmp as a one-picture buffer and imgFrequency as the
 * drawing surface. The finished surface is copied to Background, and the window takes its content
 * from there.
 */
#include "screens/GuiClock.h"

#include "screens/GuiBackground.h"
#include "screens/PngReader.h"
#include "screens/SkinDraw.h"
#include "screens/StatusLine.h"

TfrmGuiClock* frmGuiClock = nullptr;

namespace {
constexpr int kPanelWidth = 250;
constexpr int kPanelHeight = 43;
constexpr float kCreationRatio = 20;  // the panel's first ratio, whatever the item holds
}  // namespace

TfrmGuiClock::TfrmGuiClock(TComponent* owner) : TProgressForm(owner, frmGuiBackground, false) {
    SetName("frmGuiClock");
    imgFrequency = image("imgFrequency", false);
    tmp = image("tmp", true);
    tmp->SetVisible(false);
    Background = image("Background", true);
    OnCreate = Bind(this, &TfrmGuiClock::FormCreate);
    OnClose = Bind(this, &TfrmGuiClock::FormClose);
}

void TfrmGuiClock::FormCreate(TObject*) {
    Background->Picture()->Bitmap()->SetPixelFormat(pf32bit);
    tmp->Picture()->Bitmap()->SetPixelFormat(pf32bit);
    clearImage(imgFrequency, kPanelWidth, kPanelHeight);
    layeredWindow.SetTransparent(true);
    layeredWindow.SetUseAlpha(true);
    layeredWindow.SetUsePerPixelAlpha(true);
    layeredWindow.Update(this, Background->Picture()->Bitmap());
    showStatus(bclkOptionMhz(presentationHost.startBclk()), kCreationRatio);
    int screenWidth = 0;
    getScreenSize(&screenWidth, nullptr);
    // Must follow showStatus, which gives Background the finished panel and so its size. With a
    // picture 250 wide on a 1920 screen the left edge is 1920 - 250 - 10 = 1660.
    SetBounds(screenWidth - Background->Picture()->Width() - 10, 10, Background->Picture()->Width(),
              Background->Picture()->Height());
}

void TfrmGuiClock::FormClose(TObject*, TCloseAction&) {
    frmGuiBackground->Close();
}

void TfrmGuiClock::refreshStatus() {
    showStatus(currentBclkMhz(), currentRatio());
}

int TfrmGuiClock::put(const AnsiString& name, int x, int y) {
    TBitmap* picture = tmp->Picture()->Bitmap();
    LoadPNG(picture, name);
    // For kBottom a picture 15 high lands at y = 43 - 15 = 28.
    imgFrequency->Canvas()->Draw(x, y == kBottom ? kPanelHeight - picture->Height() : y, picture);
    return picture->Width();
}

void TfrmGuiClock::putDigits(const char* folder, const AnsiString& text, int& pen, int overlap, int y) {
    for (int i = 0; i < text.Length(); ++i) {
        const char c = text.c_str()[i];
        // The pen advances by full widths and the overlap is taken off only when drawing. Three
        // digits 20 wide with overlap 3 land at 0, 17 and 34, while the pen ends at 60, 6 beyond
        // the last digit's edge.
        if (isDigit(c)) pen += put(digitPicture(folder, c), pen - overlap * i, y);
    }
}

void TfrmGuiClock::showStatus(float bclk, float ratio) {
    clearImage(imgFrequency, kPanelWidth, kPanelHeight);
    const StatusTexts t = statusTexts(bclk, ratio, bclkOptionMhz(presentationHost.defaultBclk()), "0");
    int pen = 0;
    putDigits("\\status\\01\\", t.bclk, pen, 3, 0);
    // Takes back part of the gap that the overlapped digits leave before the pen.
    pen -= 4;
    pen += put("\\status\\01\\x.png", pen, 1);
    putDigits("\\status\\01\\", t.ratio, pen, 3, 0);

    pen = 0;
    putDigits("\\status\\02\\", t.mhz, pen, 2, 20);
    pen += put("\\status\\02\\mhz.png", pen - 5, kBottom);
    pen += put("\\status\\03\\up_pic.png", pen, kBottom);
    putDigits("\\status\\03\\", t.percent, pen, 5, kBottom);
    put("\\status\\03\\percent.png", pen - 1, kBottom);

    Background->Picture()->Assign(imgFrequency->Picture());
    layeredWindow.Update(this, Background->Picture()->Bitmap());
}

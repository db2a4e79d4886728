/*
 * Redraws a full-screen countdown picture for a given number of seconds. startCounter draws the
 * first picture and shows the form; showCounter can then be called for each new value. It builds
 * the digits in imgCounter, loading one at a time through tmp, copies that strip to Background,
 * adds the texts and the status line, and updates the layered window last.
 */
#include "screens/GuiCounter.h"

#include "screens/GuiBackground.h"
#include "screens/PngReader.h"
#include "screens/SkinDraw.h"
#include "screens/StatusLine.h"
#include "screens/Translate.h"

#include <algorithm>

TfrmGuiCounter* frmGuiCounter = nullptr;

namespace {

constexpr int kStripWidth = 90, kStripHeight = 46;
constexpr int kStripControlWidth = 105;  // where the strip is centred from
constexpr int kTextSize = 10;
constexpr uint32_t kWhite = 0xFFFFFFFF;
const char kNotice[] =
    "Pellam will start in 1 minute to pursue higher system performance, or click \"Stop\" button to keep current "
    "system setting.";

}  // namespace

TfrmGuiCounter::TfrmGuiCounter(TComponent* owner) : TProgressForm(owner, frmGuiBackground, true) {
    SetName("frmGuiCounter");
    Background = image("Background", true);
    imgCounter = image("imgCounter", false);
    tmp = image("tmp", true);
    OnCreate = Bind(this, &TfrmGuiCounter::FormCreate);
}

void TfrmGuiCounter::FormCreate(TObject*) {
    int width = 0, height = 0;
    getScreenSize(&width, &height);
    clearImage(Background, width, height);
    clearImage(imgCounter, kStripWidth, kStripHeight);
    layeredWindow.SetTransparent(true);
    layeredWindow.SetUseAlpha(true);
    layeredWindow.Update(this, Background->Picture()->Bitmap());
    SetBounds(0, 0, width, height);
}

void TfrmGuiCounter::showCounter(int seconds) {
    int width = 0, height = 0;
    getScreenSize(&width, &height);
    clearImage(Background, width, height);
    // Negative values count as 0, so the text holds digits only, as the file names below need. 5
    // gives "05".
    const AnsiString text = FormatFloat("00", std::max(seconds, 0));
    clearImage(imgCounter, kStripWidth, kStripHeight);
    int pen = 0;
    for (int i = 0; i < text.Length(); ++i) {
        TBitmap* digit = tmp->Picture()->Bitmap();
        // Turns one character into a two-digit file name: '7' becomes 7 and then "07.png".
        LoadPNG(digit, "\\Frenquency\\size01\\" + FormatFloat("00", text.c_str()[i] - '0') + ".png");
        // The pen moves on first and the digit is drawn one width back, so the digits stand side
        // by side without a gap.
        pen += digit->Width();
        imgCounter->Canvas()->Draw(pen - digit->Width(), 0, digit);
    }
    Background->Canvas()->Draw((width - kStripControlWidth) / 2, 450, imgCounter->Picture()->Bitmap());

    // Left edge of a centred column 500 wide: 262 on a screen 1024 wide.
    const int x0 = (width - 500) / 2;
    const auto box = [&](int x, int y, const char* key) {
        // Each call starts from a fresh 500 x 100 box, whatever drawTextBox does with w and h.
        int w = 500, h = 100;
        drawTextBox(Background, x, y, w, h, translateStr(key), kWhite, kTextSize);
    };
    box(x0, 250, "Congratulations!");
    drawStatus(x0, 295);
    box(x0 + 234, 320, "performance boost achieved!");
    box(x0, 370, kNotice);
    layeredWindow.Update(this, Background->Picture()->Bitmap());
}

void TfrmGuiCounter::startCounter(int seconds) {
    // Draws before showing, so the form appears with its picture ready.
    showCounter(seconds);
    Show();
}

// Draws on Background only; the window shows it after the caller's next layeredWindow.Update.
void TfrmGuiCounter::drawStatus(int x0, int y0) {
    drawStatusLine(Background, x0, y0,
                   statusTexts(currentBclkMhz(), currentRatio(), bclkOptionMhz(presentationHost.defaultBclk()), "00"));
}

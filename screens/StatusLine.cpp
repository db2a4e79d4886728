/*
 * Turns clock figures into short digit texts and draws them as rows of digit pictures. statusTexts
 * formats the numbers, drawDigits places one picture per digit, and a horizontal pen passed by
 * reference carries the position from one picture to the next.
 */
#include "screens/StatusLine.h"

#include "firmware/ItemCatalog.h"
#include "firmware/Items.h"
#include "screens/SkinDraw.h"

#include <cmath>

namespace {

constexpr char kDigits1[] = "\\status\\01\\";
constexpr char kDigits2[] = "\\status\\02\\";
constexpr char kDigits3[] = "\\status\\03\\";

// Draws `name` at (pen, y) and moves the pen by its width; a missing picture draws
// nothing and leaves the pen.
void drawAt(TImage* image, int& pen, int y, const AnsiString& name) {
    int x = pen;
    // drawPng moves y as well; that change stays in this function's copy, so a run of pictures
    // keeps its height.
    drawPng(image, x, y, name);
    pen = x;
}

// A run of digit pictures, each after the first 3 pixels left of the pen; any other
// character draws nothing.
void drawDigits(TImage* image, int& pen, int y, const char* folder, const AnsiString& text) {
    for (int i = 0; i < text.Length(); ++i) {
        const char c = text.c_str()[i];
        if (!isDigit(c)) continue;
        // With 12-pixel pictures and the pen at 0, "10" is drawn at 0 and 9 and leaves the pen at
        // 21.
        if (i > 0) pen -= 3;
        drawAt(image, pen, y, digitPicture(folder, c));
    }
}

}  // namespace

StatusTexts statusTexts(float bclk, float ratio, float defaultBclk, const char* percentPattern) {
    const float mhz = static_cast<float>(static_cast<int>(bclk * ratio));
    // For 146 over a default of 133 this is 13 * 100 / 133 = 9.77, which the pattern "00" shows as
    // 10.
    float percent = (bclk - defaultBclk) * 100.0f / defaultBclk;
    if (!std::isfinite(percent)) percent = 0;  // a default of 0
    return {FormatFloat("000", bclk), FormatFloat("00", ratio), FormatFloat("0000", mhz),
            FormatFloat(percentPattern, percent)};
}

AnsiString digitPicture(const char* folder, char c) {
    return AnsiString(folder) + FormatFloat("00", c - '0') + ".png";
}

float currentBclkMhz() {
    return static_cast<float>(StrToFloatDef(itemOptionText(ITEM_BCLK), 0));
}

float currentRatio() {
    return static_cast<float>(StrToFloatDef(itemOptionText(ITEM_CPU_RATIO), 0));
}

float bclkOptionMhz(int option) {
    return static_cast<float>(StrToFloatDef(getOptionName(ITEM_BCLK, option), 0));
}

void drawStatusLine(TImage* image, int x0, int y0, const StatusTexts& texts) {
    int pen = x0;
    drawDigits(image, pen, y0, kDigits1, texts.bclk);
    pen += 2;
    drawAt(image, pen, y0 + 1, AnsiString(kDigits1) + "x.png");
    drawDigits(image, pen, y0, kDigits1, texts.ratio);

    // The pen returns to x0, so the frequency starts below the base clock and the percentage
    // follows it on the same pen.
    pen = x0;
    drawDigits(image, pen, y0 + 20, kDigits2, texts.mhz);
    drawAt(image, pen, y0 + 22, AnsiString(kDigits2) + "mhz.png");
    drawAt(image, pen, y0 + 4, AnsiString(kDigits3) + "up_pic.png");
    drawDigits(image, pen, y0 + 8, kDigits3, texts.percent);
    pen -= 4;
    drawAt(image, pen, y0 + 10, AnsiString(kDigits3) + "percent.png");
}

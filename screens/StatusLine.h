// StatusLine.h - the status line of the presentation: the base clock, the CPU ratio,
// the CPU frequency and the increase of the base clock over its default, drawn from
// digit pictures under res\status\.
//
//   StatusTexts t = statusTexts(146, 20, 133, "00");  // "146", "20", "2920", "10"
//   drawStatusLine(image, 390, 295, t);                // the countdown screen's layout
#pragma once

#include "vcl/ExtCtrls.h"

struct StatusTexts {
    AnsiString bclk;     // "000"
    AnsiString ratio;    // "00"
    AnsiString mhz;      // "0000": bclk x ratio, truncated
    AnsiString percent;  // (bclk - default) x 100 / default, with the caller's pattern
};

// The four texts; every value is single precision, as the panel computes them.
StatusTexts statusTexts(float bclk, float ratio, float defaultBclk, const char* percentPattern);

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The picture of digit `c` in `folder` ("\status\01\"): "\status\01\07.png" for '7'.
AnsiString digitPicture(const char* folder, char c);

// The base clock and ratio that the item texts hold now, and the default base clock
// (the text of ITEM_BCLK's option `defaultOption`), as numbers.
float currentBclkMhz();
float currentRatio();
float bclkOptionMhz(int option);

// The screen layout (countdown and completion screens) at (x0, y0): every picture
// drawn with its alpha at its own size, each run of digits 3 pixels tighter.
void drawStatusLine(TImage* image, int x0, int y0, const StatusTexts& texts);

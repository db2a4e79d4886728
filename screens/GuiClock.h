// GuiClock.h - TfrmGuiClock, the status panel: a 250 x 43 read-out of the base clock,
// the ratio, the CPU frequency and the increase over the default clock, in the
// screen's top-right corner during the tuning screens.
#pragma once

#include "screens/ProgressForm.h"

class TfrmGuiClock : public TProgressForm {
public:
    explicit TfrmGuiClock(TComponent* owner);

    TImage* imgFrequency;  // the panel's drawing surface
    TImage* tmp;           // each picture, loaded before it is copied
    TImage* Background;    // the finished panel, the window's content
    vessa::TPerPixelLayeredWindowMaker layeredWindow;

    // Draws the panel for these values and shows it.
    void showStatus(float bclk, float ratio);
    // showStatus with the base clock and ratio that the item texts hold now.
    void refreshStatus();

    void FormCreate(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);

private:
    static constexpr int kBottom = -1;  // a picture's y: on the panel's bottom edge
    // Loads `name` into tmp (a missing picture leaves the one before) and copies it
    // onto the panel at (x, y); returns its width.
    int put(const AnsiString& name, int x, int y);
    // A run of digits from the pen, each `overlap` x its index left of it; any other
    // character ("-", ".") draws nothing but counts in the index.
    void putDigits(const char* folder, const AnsiString& text, int& pen, int overlap, int y);
};

extern TfrmGuiClock* frmGuiClock;

// Helpers of the numeric LED display's tests: an engine on a form of its own, the
// states its cells show, and the picture its image holds.
#pragma once

#include <TyNumLed_imp.h>

#include <vcl/ExtCtrls.h>
#include <vcl/Forms.h>

#include <memory>
#include <utility>
#include <vector>

namespace numledtest {

using States = std::vector<int>;

// The state each cell shows, in format order.
States statesOf(const vessa::TyNumLed_imp& led);
// The first image on the parent.
TImage* imageOn(TWinControl* parent);

// An engine of the given size on a form that owns its image.
struct Display {
    Display(int width, int height);
    // The picture the engine draws on.
    TBitmap* surface();
    // Paints the whole picture in one colour, as a mark that a redraw would overwrite.
    void fillSurface(TColor colour);
    States states() const { return statesOf(led); }
    std::pair<int, int> size() const { return {led.Width(), led.Height()}; }

    std::unique_ptr<TForm> form;
    vessa::TyNumLed_imp led;
};

}  // namespace numledtest

/*
 * Reads the state of every cell from an engine, and reaches the bitmap it draws on through the
 * first image among the form's controls.
 */
#include "NumLedTest.h"

namespace numledtest {

States statesOf(const vessa::TyNumLed_imp& led) {
    States states;
    for (unsigned i = 0; i < led.CellCount(); ++i) states.push_back(led.CellState(i));
    return states;
}

TImage* imageOn(TWinControl* parent) {
    for (int i = 0; i < parent->ControlCount(); ++i)
        if (auto* image = dynamic_cast<TImage*>(parent->Controls(i))) return image;
    return nullptr;
}

// form is declared before led, so it exists when the engine is built on it and is destroyed after
// it.
Display::Display(int width, int height) : form(Create<TForm>(nullptr)), led(form.get(), form.get(), width, height) {}

TBitmap* Display::surface() {
    return imageOn(form.get())->Picture()->Bitmap();
}

void Display::fillSurface(TColor colour) {
    TCanvas* canvas = surface()->Canvas();
    canvas->Brush()->SetColor(colour);
    canvas->FillRect(Rect(0, 0, led.Width(), led.Height()));
}

}  // namespace numledtest

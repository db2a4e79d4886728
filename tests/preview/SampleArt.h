// SampleArt.h - the preview's own skin pictures, drawn in code: shaded, bevelled faces
// in four looks with their corners in the key colour, check marks, tiles, a slider
// track and its knob, each of these two also turned upright. Every picture is a
// pf24bit bitmap.
//
//   TBitmap raised;
//   sampleart::Face(raised, 112, 34, sampleart::Raised, sampleart::Steel);
#pragma once

#include <vcl/Graphics.h>
#include <vcl/StdCtrls.h>

namespace sampleart {

enum Look { Raised, Sunken, Focused, Disabled };

// The colour of the pixels that a control's window region leaves out.
constexpr TColor Key = clFuchsia;
// Body colours.
constexpr TColor Steel = static_cast<TColor>(0x9C6A3A);  // blue
constexpr TColor Jade = static_cast<TColor>(0x7A9A2E);   // teal
constexpr TColor Ember = static_cast<TColor>(0x2A5AD0);  // orange-red
constexpr TColor Graphite = static_cast<TColor>(0x4A4440);

// A rounded face of that size and look: outline, bevel, shaded body; the corners
// outside the rounding are Key.
void Face(TBitmap& bmp, int width, int height, Look look, TColor tint, int radius);
// A check box of `size` pixels: a face with a tick (checked), a bar (grayed) or empty.
void CheckBox(TBitmap& bmp, int size, Look look, TCheckBoxState value);
// A slider's groove with tick marks, over the whole bitmap (no key colour).
void Track(TBitmap& bmp, int width, int height, bool focused);
// A slider's knob with grip lines.
void Knob(TBitmap& bmp, int width, int height);
// Turns a picture on its side: the pixel at (x, y) goes to (y, x).
void Transpose(TBitmap& bmp);

}  // namespace sampleart

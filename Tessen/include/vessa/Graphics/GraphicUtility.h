// GraphicUtility.h - where every drawing of the library ends: fill-only and
// outline-only shapes on a canvas, rectangle arithmetic, a one-to-one bitmap copy and
// the exchange of a canvas's brush or pen colour.
//
//   FillRectangle(canvas, MakeRect(0, 0, 10, 5));   // inside and edge in the brush colour
//   FrameEllipse(canvas, MakeRect(0, 0, 10, 5));    // outline in the pen, inside untouched
#pragma once

#include "vcl/Graphics.h"

namespace vessa {

// Outline only: the brush is clear while the shape is drawn, the pen as it is.
void FrameRectangle(TCanvas* canvas, const TRect& rect);
void FrameEllipse(TCanvas* canvas, const TRect& rect);
void FramePolygon(TCanvas* canvas, const TPoint* points, int count);
// Filled, edge included, in the brush colour: the pen takes it while the shape is drawn.
// REQUIRES: a solid brush.
void FillRectangle(TCanvas* canvas, const TRect& rect);
void FillEllipse(TCanvas* canvas, const TRect& rect);
void FillRoundRect(TCanvas* canvas, const TRect& rect, int cornerWidth, int cornerHeight);
void FillPolygon(TCanvas* canvas, const TPoint* points, int count);

inline int RectWidth(const TRect& rect) {
    return rect.right - rect.left;
}
inline int RectHeight(const TRect& rect) {
    return rect.bottom - rect.top;
}
inline TRect MakeRect(int left, int top, int right, int bottom) {
    return Rect(left, top, right, bottom);
}
inline TRect CopyRectValue(const TRect& rect) {
    return rect;
}

// Copies `source` of the bitmap to (x, y) of the canvas, one to one, with SRCCOPY.
void CopyBitmapRect(TCanvas* canvas, int x, int y, TBitmap* bitmap, const TRect& source);

// Copies `source` of the bitmap `handle` to (x, y) of the canvas, one to one. The
// handle stays valid and stays the caller's.
void DrawBitmapHandle(TCanvas* canvas, int x, int y, HBITMAP handle, const TRect& source);

// Set the colour; return the one before.
TColor ExchangeBrushColor(TCanvas* canvas, TColor color);
TColor ExchangePenColor(TCanvas* canvas, TColor color);

}  // namespace vessa

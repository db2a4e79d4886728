// SkinDraw.h - drawing skin pictures and text onto images with GDI+, and the
// display's size. GDI+ must be running (vcl::GdiplusSession); main thread only.
//
//   clearImage(image, 300, 80);                              // black, alpha 0
//   int x = 0, y = 0;
//   drawPng(image, x, y, "\\status\\01.png");               // x, y move by its size
//   drawText(image, 10, 40, "Ready", 0xFFFFFFFF, 12);        // bold Arial, 12 pt
//   int w = 200, h = 40;
//   drawTextBox(image, 10, 10, w, h, text, 0xFF00FF00, 9);   // w, h: the text's size
#pragma once

#include "vcl/ExtCtrls.h"

#include <cstdint>

// Colours are 0xAARRGGBB; sizes are points.

// Draws res<name> beside the executable (name "\x.png") at (x, y), its own size,
// blended over the image; x and y then grow by its width and height. An absent or
// undecodable file draws nothing and leaves x and y.
void drawPng(TImage* image, int& x, int& y, const AnsiString& name);
// The same for values the caller keeps (constants, expressions): they stay as they are.
void drawPng(TImage* image, const int& x, const int& y, const AnsiString& name);

// Bold Arial from (x, y), unwrapped.
void drawText(TImage* image, int x, int y, const AnsiString& text, uint32_t argb, int size);

// Regular Arial wrapped within the box (x, y, width, height); width and height then
// hold the measured size of the text, truncated.
void drawTextBox(TImage* image, int x, int y, int& width, int& height, const AnsiString& text, uint32_t argb, int size);

// A new 32-bit bitmap of that size for the image, every pixel 0.
void clearImage(TImage* image, int width, int height);

// The display's width and height in pixels; a null pointer is skipped.
void getScreenSize(int* width, int* height);

// Paint.h - small GDI+ helpers shared by the movies.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <cstdint>
#include <string>

namespace paint {

inline Gdiplus::Color color(uint32_t argb) {
    return Gdiplus::Color(static_cast<Gdiplus::ARGB>(argb));
}
// The colour with its alpha scaled by `opacity` (0 to 1).
Gdiplus::Color faded(uint32_t argb, double opacity);
// The colour moved toward white by `amount` (0 to 1), or toward black when negative.
uint32_t lighter(uint32_t argb, double amount);

// A rectangle with round corners of radius r.
void roundRect(Gdiplus::GraphicsPath& path, const Gdiplus::RectF& box, float r);
void fillRoundRect(Gdiplus::Graphics& g, const Gdiplus::Brush& brush, const Gdiplus::RectF& box, float r);
void drawRoundRect(Gdiplus::Graphics& g, const Gdiplus::Pen& pen, const Gdiplus::RectF& box, float r);

// Arial of `pixels` height (bold or regular), laid out in `box` with the given
// alignments.
void text(Gdiplus::Graphics& g, const std::wstring& s, const Gdiplus::RectF& box, float pixels, bool bold,
          uint32_t argb, Gdiplus::StringAlignment horizontal = Gdiplus::StringAlignmentCenter,
          Gdiplus::StringAlignment vertical = Gdiplus::StringAlignmentCenter);
// The same with a soft halo of `glow` behind it.
void glowText(Gdiplus::Graphics& g, const std::wstring& s, const Gdiplus::RectF& box, float pixels, uint32_t argb,
              uint32_t glow, Gdiplus::StringAlignment horizontal = Gdiplus::StringAlignmentCenter);

// Premultiplied pixels: `pixel` let through by `coverage` (0 to 255), and `top` over
// `below`.
inline uint32_t covered(uint32_t pixel, uint32_t coverage) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) out |= ((((pixel >> shift) & 0xFF) * coverage + 127) / 255) << shift;
    return out;
}
inline uint32_t over(uint32_t top, uint32_t below) {
    const uint32_t keep = 255 - (top >> 24);
    return keep == 0 ? top : top + covered(below, keep);
}

// A soft round light of colour `argb` at (x, y), fading out to radius r.
void light(Gdiplus::Graphics& g, float x, float y, float r, uint32_t argb);

}  // namespace paint

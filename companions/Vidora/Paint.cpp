#include "companions/Vidora/Paint.h"

#include <algorithm>

using namespace Gdiplus;

namespace paint {

Color faded(uint32_t argb, double opacity) {
    const double a = ((argb >> 24) & 0xFF) * std::clamp(opacity, 0.0, 1.0);
    return Color(static_cast<BYTE>(a), (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

uint32_t lighter(uint32_t argb, double amount) {
    uint32_t out = argb & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const double c = (argb >> shift) & 0xFF;
        const double moved = amount >= 0 ? c + (255 - c) * amount : c * (1 + amount);
        out |= static_cast<uint32_t>(std::clamp(moved, 0.0, 255.0)) << shift;
    }
    return out;
}

void roundRect(GraphicsPath& path, const RectF& box, float r) {
    const float d = std::min({2 * r, box.Width, box.Height});
    path.AddArc(box.X, box.Y, d, d, 180, 90);
    path.AddArc(box.X + box.Width - d, box.Y, d, d, 270, 90);
    path.AddArc(box.X + box.Width - d, box.Y + box.Height - d, d, d, 0, 90);
    path.AddArc(box.X, box.Y + box.Height - d, d, d, 90, 90);
    path.CloseFigure();
}

void fillRoundRect(Graphics& g, const Brush& brush, const RectF& box, float r) {
    GraphicsPath path;
    roundRect(path, box, r);
    g.FillPath(&brush, &path);
}

void drawRoundRect(Graphics& g, const Pen& pen, const RectF& box, float r) {
    GraphicsPath path;
    roundRect(path, box, r);
    g.DrawPath(&pen, &path);
}

namespace {

// Arial at a size with its alignment, made once for all the strings drawn with it.
struct TextStyle {
    TextStyle(float pixels, bool bold, StringAlignment horizontal, StringAlignment vertical)
        : family(L"Arial"), font(&family, pixels, bold ? FontStyleBold : FontStyleRegular, UnitPixel) {
        format.SetAlignment(horizontal);
        format.SetLineAlignment(vertical);
        format.SetFormatFlags(StringFormatFlagsNoWrap);
        format.SetTrimming(StringTrimmingNone);
    }
    const FontFamily family;
    const Font font;
    StringFormat format;
};

void draw(Graphics& g, const TextStyle& style, const std::wstring& s, const RectF& box, uint32_t argb) {
    const SolidBrush brush(color(argb));
    g.DrawString(s.c_str(), static_cast<INT>(s.size()), &style.font, box, &style.format, &brush);
}

}  // namespace

void text(Graphics& g, const std::wstring& s, const RectF& box, float pixels, bool bold, uint32_t argb,
          StringAlignment horizontal, StringAlignment vertical) {
    draw(g, TextStyle(pixels, bold, horizontal, vertical), s, box, argb);
}

void glowText(Graphics& g, const std::wstring& s, const RectF& box, float pixels, uint32_t argb, uint32_t glow,
              StringAlignment horizontal) {
    const TextStyle style(pixels, true, horizontal, StringAlignmentCenter);
    const uint32_t halo = (glow & 0x00FFFFFF) | (((glow >> 24) / 5) << 24);
    for (float dx = -2; dx <= 2; dx += 2)
        for (float dy = -2; dy <= 2; dy += 2)
            if (dx != 0 || dy != 0) draw(g, style, s, RectF(box.X + dx, box.Y + dy, box.Width, box.Height), halo);
    draw(g, style, s, box, argb);
}

void light(Graphics& g, float x, float y, float r, uint32_t argb) {
    GraphicsPath path;
    path.AddEllipse(x - r, y - r, 2 * r, 2 * r);
    PathGradientBrush brush(&path);
    brush.SetCenterColor(color(argb));
    Color edge(0, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
    INT count = 1;
    brush.SetSurroundColors(&edge, &count);
    g.FillPath(&brush, &path);
}

}  // namespace paint

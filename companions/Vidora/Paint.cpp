#include "companions/Vidora/Paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

// Where the halo's copies lie, in steps of two design pixels, in the order drawn.
struct HaloStep {
    int x, y;
};
constexpr HaloStep kHaloSteps[] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};

// The text over its halo: the text eight times in `halo`, two design pixels away from
// its place in each direction, each copy over the ones before, and the text in `argb`
// over them. Text costs far more to lay out than to copy: it is drawn once, as a mask,
// and the copies and the text itself are composed from the mask. False, drawing
// nothing, when the transform is turned or the steps fall between device pixels.
bool drawComposedGlow(Graphics& g, const TextStyle& style, const std::wstring& s, const RectF& box, uint32_t argb,
                      uint32_t halo) {
    Matrix toDevice;
    g.GetTransform(&toDevice);
    REAL m[6];
    toDevice.GetElements(m);
    const int stepX = static_cast<int>(std::lround(2 * m[0])), stepY = static_cast<int>(std::lround(2 * m[3]));
    if (m[1] != 0 || m[2] != 0 || std::abs(2 * m[0] - stepX) > 1e-4 || std::abs(2 * m[3] - stepY) > 1e-4) return false;
    PointF corners[2] = {PointF(box.X - 2, box.Y - 2), PointF(box.GetRight() + 2, box.GetBottom() + 2)};
    toDevice.TransformPoints(corners, 2);
    const int left = static_cast<int>(std::floor(std::min(corners[0].X, corners[1].X))) - 1;
    const int top = static_cast<int>(std::floor(std::min(corners[0].Y, corners[1].Y))) - 1;
    const int width = static_cast<int>(std::ceil(std::max(corners[0].X, corners[1].X))) + 1 - left;
    const int height = static_cast<int>(std::ceil(std::max(corners[0].Y, corners[1].Y))) + 1 - top;
    if (width <= 0 || height <= 0) return true;

    // The mask: the text in opaque white on nothing, at the same device pixels.
    std::vector<uint32_t> mask(static_cast<size_t>(width) * height, 0);
    {
        Bitmap target(width, height, 4 * width, PixelFormat32bppPARGB, reinterpret_cast<BYTE*>(mask.data()));
        Graphics mg(&target);
        mg.SetSmoothingMode(g.GetSmoothingMode());
        mg.SetTextRenderingHint(g.GetTextRenderingHint());
        mg.SetPixelOffsetMode(g.GetPixelOffsetMode());
        mg.SetTransform(&toDevice);
        mg.TranslateTransform(static_cast<REAL>(-left), static_cast<REAL>(-top), MatrixOrderAppend);
        draw(mg, style, s, box, 0xFFFFFFFFu);
    }
    const auto coverage = [&](int x, int y) {
        return x < 0 || y < 0 || x >= width || y >= height ? 0.0
                                                           : (mask[static_cast<size_t>(y) * width + x] >> 24) / 255.0;
    };
    // Each pixel: the text over what every copy of the halo leaves through, premultiplied.
    const double haloOpacity = (halo >> 24) / 255.0, textOpacity = (argb >> 24) / 255.0;
    std::vector<uint32_t> composed(mask.size(), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double through = 1;
            for (const HaloStep step : kHaloSteps)
                through *= 1 - haloOpacity * coverage(x - step.x * stepX, y - step.y * stepY);
            const double haloAlpha = 1 - through;
            const double textAlpha = textOpacity * coverage(x, y);
            const double alpha = textAlpha + haloAlpha * (1 - textAlpha);
            if (alpha <= 0) continue;
            uint32_t pixel = static_cast<uint32_t>(std::lround(alpha * 255)) << 24;
            for (int shift = 0; shift < 24; shift += 8)
                pixel |= static_cast<uint32_t>(std::lround(((argb >> shift) & 0xFF) * textAlpha +
                                                           ((halo >> shift) & 0xFF) * haloAlpha * (1 - textAlpha)))
                         << shift;
            composed[static_cast<size_t>(y) * width + x] = pixel;
        }
    Bitmap picture(width, height, 4 * width, PixelFormat32bppPARGB, reinterpret_cast<BYTE*>(composed.data()));
    const GraphicsState state = g.Save();
    g.ResetTransform();
    g.SetPixelOffsetMode(PixelOffsetModeNone);
    g.SetInterpolationMode(InterpolationModeNearestNeighbor);
    g.DrawImage(&picture, left, top, width, height);
    g.Restore(state);
    return true;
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
    if (drawComposedGlow(g, style, s, box, argb, halo)) return;
    // Copy by copy.
    for (const HaloStep step : kHaloSteps)
        draw(g, style, s, RectF(box.X + 2.0f * step.x, box.Y + 2.0f * step.y, box.Width, box.Height), halo);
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

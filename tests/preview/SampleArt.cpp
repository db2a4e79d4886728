/*
 * Fills bitmaps pixel by pixel with shaded control pictures. Colours are worked out as doubles per
 * channel, blended by mix, and become bytes only in put, which clamps and truncates them. Face
 * sizes the bitmap and repaints all of it, so CheckBox and Knob call it first and then draw their
 * marks on top; Track does its own sizing and painting. put writes three bytes a pixel without a
 * bounds check, so prepare has to run first and callers must stay inside the size given to it.
 */
#include "SampleArt.h"

#include <algorithm>
#include <cmath>

namespace sampleart {
namespace {

struct Rgb {
    double r, g, b;
};

Rgb rgb(TColor c) {
    const COLORREF v = ColorToRGB(c);
    return {double(GetRValue(v)), double(GetGValue(v)), double(GetBValue(v))};
}

Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

const Rgb kWhite{255, 255, 255}, kBlack{0, 0, 0}, kAccent{255, 196, 64};

// Weighted brightness, then 35 % of the way to white, so a disabled picture loses its contrast as
// well as its colour: black comes out at 0.35 * 255 = 89.
Rgb grey(Rgb c) {
    const double y = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
    return mix({y, y, y}, kWhite, 0.35);
}

void put(TBitmap& bmp, int x, int y, Rgb c) {
    auto* p = static_cast<BYTE*>(bmp.ScanLine(y)) + 3 * x;
    p[0] = static_cast<BYTE>(std::clamp(c.b, 0.0, 255.0));
    p[1] = static_cast<BYTE>(std::clamp(c.g, 0.0, 255.0));
    p[2] = static_cast<BYTE>(std::clamp(c.r, 0.0, 255.0));
}

void prepare(TBitmap& bmp, int width, int height) {
    bmp.SetPixelFormat(pf24bit);
    bmp.SetSize(width, height);
}

// Distance of pixel (x, y) inside a rounded rectangle to its edge; negative outside.
double inset(int x, int y, int width, int height, int radius) {
    // Measures from the pixel's centre, so on a straight edge the outermost row gives 0.5, the
    // next 1.5, then 2.5. Clamping to the box of corner centres leaves both coordinates changed
    // only in a corner, where the arc decides: with radius 6, pixel (0, 0) gives 6 - hypot(5.5,
    // 5.5) = -1.78, outside. std::clamp needs width and height of at least twice the radius.
    const double px = x + 0.5, py = y + 0.5;
    const double cx = std::clamp(px, double(radius), double(width - radius));
    const double cy = std::clamp(py, double(radius), double(height - radius));
    if (cx != px && cy != py) return radius - std::hypot(px - cx, py - cy);
    return std::min(std::min(px, width - px), std::min(py, height - py));
}

// Draws a thick line of colour `c` with GDI.
void line(TBitmap& bmp, int x0, int y0, int x1, int y1, int width, TColor c) {
    TCanvas* canvas = bmp.Canvas();
    canvas->Pen()->SetColor(c);
    canvas->Pen()->SetWidth(width);
    HDC dc = canvas->Handle();
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

}  // namespace

void Face(TBitmap& bmp, int width, int height, Look look, TColor tint, int radius) {
    prepare(bmp, width, height);
    Rgb base = rgb(tint);
    if (look == Focused) base = mix(base, kWhite, 0.18);
    const Rgb light = mix(base, kWhite, look == Sunken ? 0.05 : 0.45);
    const Rgb dark = mix(base, kBlack, look == Sunken ? 0.35 : 0.2);
    const Rgb outline = look == Focused ? kAccent : mix(base, kBlack, 0.55);
    for (int y = 0; y < height; ++y) {
        // Runs from 0 at the top row to 1 at the bottom; the max avoids dividing by zero for a
        // height of 1.
        const double t = double(y) / std::max(1, height - 1);
        for (int x = 0; x < width; ++x) {
            const double d = inset(x, y, width, height, radius);
            Rgb c;
            if (d < 0) {
                // Written directly, past the grey conversion below: a disabled face must keep the
                // exact key colour in its corners.
                put(bmp, x, y, rgb(Key));
                continue;
            }
            // On straight edges this takes one pixel (0.5). The bevel then gets two (1.5 and 2.5),
            // or one when the focus ring has taken the pixel at 1.5.
            if (d < 1.2) {
                c = outline;
            } else if (look == Focused && d < 2.4) {
                c = mix(kAccent, base, 0.45);
            } else if (d < 2.8) {
                // The bevel: lit from the top left for a raised face, from the bottom right
                // for a sunken one.
                const bool lit = std::min(x, y) < std::min(width - 1 - x, height - 1 - y);
                c = (lit != (look == Sunken)) ? mix(light, kWhite, 0.35) : mix(dark, kBlack, 0.25);
            } else {
                // Body: a gloss over the upper half, then the shade towards the bottom.
                const double s = look == Sunken ? 1 - t : t;
                c = mix(light, dark, s);
                // The gloss fades from 18 % white at the top to nothing at t = 0.45, so it ends
                // without a visible step.
                if (look != Sunken && t < 0.45) c = mix(c, kWhite, 0.18 * (1 - t / 0.45));
            }
            put(bmp, x, y, look == Disabled ? grey(c) : c);
        }
    }
}

void CheckBox(TBitmap& bmp, int size, Look look, TCheckBoxState value) {
    Face(bmp, size, size, look, value == cbUnchecked ? Graphite : value == cbChecked ? Jade : Steel, size / 5);
    const TColor mark = look == Disabled ? clSilver : clWhite;
    const int off = look == Sunken ? 1 : 0;
    if (value == cbChecked) {
        // The tick is laid out on a grid of 22: (5, 11) to (9, 15) to (16, 6). Multiplying before
        // dividing keeps the integer positions accurate at other sizes.
        line(bmp, size * 5 / 22 + off, size * 11 / 22 + off, size * 9 / 22 + off, size * 15 / 22 + off, 3, mark);
        line(bmp, size * 9 / 22 + off, size * 15 / 22 + off, size * 16 / 22 + off, size * 6 / 22 + off, 3, mark);
    } else if (value == cbGrayed) {
        line(bmp, size * 6 / 22, size / 2 + off, size * 16 / 22, size / 2 + off, 3, mark);
    }
}

void Track(TBitmap& bmp, int width, int height, bool focused) {
    prepare(bmp, width, height);
    const Rgb back = rgb(focused ? static_cast<TColor>(0x3A3430) : static_cast<TColor>(0x302A26));
    const int top = height / 2 - 3, bottom = height / 2 + 3;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Rgb c = mix(back, kWhite, 0.06 * (1 - double(y) / height));
            if (y >= top && y < bottom && x >= 6 && x < width - 6) {
                // The groove: shadow on its upper edge, a lit lower edge.
                c = y == top ? kBlack : y == bottom - 1 ? mix(back, kWhite, 0.3) : mix(rgb(Steel), kBlack, 0.45);
            }
            // Later tests override earlier ones: black wins over the light edge in the top right
            // and bottom left corners, and the focus lines go on last.
            if (y == 0 || x == 0) c = mix(back, kWhite, 0.25);
            if (y == height - 1 || x == width - 1) c = kBlack;
            if (focused && (y == 1 || y == height - 2) && x > 0 && x < width - 1) c = kAccent;
            put(bmp, x, y, c);
        }
    for (int i = 0; i <= 10; ++i) {
        // Eleven ticks from x = 8 to width - 9, the same margin on both sides. The first, middle
        // and last are five rows long, the others two, cut short before the bottom frame and focus
        // line.
        const int x = 8 + i * (width - 17) / 10;
        for (int y = bottom + 3; y < std::min(height - 2, bottom + (i % 5 == 0 ? 8 : 5)); ++y)
            put(bmp, x, y, mix(back, kWhite, 0.55));
    }
}

void Knob(TBitmap& bmp, int width, int height) {
    Face(bmp, width, height, Raised, static_cast<TColor>(0xC8C0B8), 0);
    for (int i = -1; i <= 1; ++i) {
        // Rows at -3, 0 and +3 from the middle, each dark with a white row below, which reads as
        // engraved. The last white row is height / 2 + 4, so the height must be at least 9.
        const int y = height / 2 + 3 * i;
        for (int x = 4; x < width - 4; ++x) {
            put(bmp, x, y, {90, 96, 104});
            put(bmp, x, y + 1, kWhite);
        }
    }
}

void Transpose(TBitmap& bmp) {
    TBitmap turned;
    // The sides swap, so the result needs a bitmap of its own before it replaces the source.
    // Pixels are copied as three raw bytes, so the source must be pf24bit.
    prepare(turned, bmp.Height(), bmp.Width());
    for (int y = 0; y < bmp.Height(); ++y) {
        const auto* from = static_cast<const BYTE*>(bmp.ScanLine(y));
        for (int x = 0; x < bmp.Width(); ++x)
            std::copy(from + 3 * x, from + 3 * x + 3, static_cast<BYTE*>(turned.ScanLine(x)) + 3 * y);
    }
    bmp.Assign(&turned);
}

}  // namespace sampleart

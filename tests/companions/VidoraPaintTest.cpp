// The glowing text of the movies' covers, against the same glow drawn string by string.
#include "companions/Vidora/Paint.h"
#include "vcl/GdiplusSession.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace Gdiplus;

constexpr int kWidth = 140, kHeight = 60;

// A transparent picture with `draw` done on it under a scale, as a movie's layers are.
template <class Draw>
std::vector<uint32_t> layer(float scale, Draw draw) {
    const int width = static_cast<int>(kWidth * scale), height = static_cast<int>(kHeight * scale);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0);
    Bitmap target(width, height, 4 * width, PixelFormat32bppPARGB, reinterpret_cast<BYTE*>(pixels.data()));
    Graphics g(&target);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    g.SetTextRenderingHint(TextRenderingHintAntiAliasGridFit);
    g.SetPixelOffsetMode(PixelOffsetModeHalf);
    g.ScaleTransform(scale, scale);
    draw(g);
    return pixels;
}

int largestDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            largest = std::max(
                largest, std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF)));
    return largest;
}

TEST(VidoraPaint, AGlowLooksAsItsEightCopiesDrawnOneAfterTheOther) {
    const vcl::GdiplusSession gdiplus;
    const RectF box(10, 10, 120, 40);
    const uint32_t ink = 0xFFF0F4F8u, glow = 0xC020C0F0u;
    const uint32_t halo = 0x2620C0F0u;  // the glow at a fifth of its opacity
    for (const float scale : {1.0f, 1.5f, 2.0f}) {
        for (const StringAlignment alignment : {StringAlignmentCenter, StringAlignmentFar}) {
            const std::wstring text = L"87%";
            const auto glowing =
                layer(scale, [&](Graphics& g) { paint::glowText(g, text, box, 22, ink, glow, alignment); });
            const auto copies = layer(scale, [&](Graphics& g) {
                for (float dx = -2; dx <= 2; dx += 2)
                    for (float dy = -2; dy <= 2; dy += 2)
                        if (dx != 0 || dy != 0)
                            paint::text(g, text, RectF(box.X + dx, box.Y + dy, box.Width, box.Height), 22, true, halo,
                                        alignment);
                paint::text(g, text, box, 22, true, ink, alignment);
            });
            const auto plain = layer(scale, [&](Graphics& g) { paint::text(g, text, box, 22, true, ink, alignment); });
            // The same pixels, up to the rounding of eight blends one after the other.
            EXPECT_LE(largestDifference(glowing, copies), 8) << "scale " << scale;
            EXPECT_GT(largestDifference(glowing, plain), 20) << "no halo at scale " << scale;
        }
    }
}

}  // namespace

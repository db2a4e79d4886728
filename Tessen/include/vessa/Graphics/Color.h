// Color.h - the library's colour values.
//
//   vessa::Color c(10, 240, 10);       // c.Value() == 0xFF0AF00A
//   canvas->Brush()->SetColor(c.ToTColor());
//   vessa::RgbTriple t(c);             // the bytes of one 24-bit pixel: blue, green, red
#pragma once

#include "vcl/Graphics.h"

#include <cstdint>

namespace vessa {

// A colour as one word: byte 0 red, byte 1 green, byte 2 blue, byte 3 alpha (255 opaque).
// The low 24 bits are a COLORREF. Alpha is carried but never drawn with.
class Color {
public:
    Color() = default;
    explicit Color(std::uint32_t value) : m_value(value) {}
    Color(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
        : m_value(0xFF000000u | red | (green << 8) | (std::uint32_t(blue) << 16)) {}

    // The low 24 bits as they stand (a system colour is not resolved), alpha 255.
    static Color FromColorRef(std::uint32_t c) { return Color(c | 0xFF000000u); }
    // A system colour resolved to its current RGB value, alpha 255.
    static Color FromTColor(TColor c) { return Color(ColorToRGB(c) | 0xFF000000u); }

    TColor ToTColor() const { return static_cast<TColor>(m_value & 0x00FFFFFFu); }
    std::uint32_t Value() const { return m_value; }
    std::uint8_t Red() const { return m_value & 0xFF; }
    std::uint8_t Green() const { return (m_value >> 8) & 0xFF; }
    std::uint8_t Blue() const { return (m_value >> 16) & 0xFF; }

private:
    std::uint32_t m_value = 0xFF000000u;
};

// Three bytes in the order of a 24-bit pixel: blue, green, red.
class RgbTriple {
public:
    RgbTriple(std::uint8_t red, std::uint8_t green, std::uint8_t blue) : m_bytes{blue, green, red} {}
    explicit RgbTriple(Color c) : RgbTriple(c.Red(), c.Green(), c.Blue()) {}

    std::uint8_t Red() const { return m_bytes[2]; }
    std::uint8_t Green() const { return m_bytes[1]; }
    std::uint8_t Blue() const { return m_bytes[0]; }
    Color ToColor() const { return Color(Red(), Green(), Blue()); }
    TColor ToTColor() const { return ToColor().ToTColor(); }

private:
    std::uint8_t m_bytes[3];
};

}  // namespace vessa

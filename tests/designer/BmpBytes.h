// BMP file bytes for the form-file tests, and their hexadecimal digits.
#pragma once

#include <string>

namespace bmpbytes {

inline std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

inline std::string le32(unsigned v) {
    return std::string{static_cast<char>(v & 255), static_cast<char>(v >> 8 & 255), static_cast<char>(v >> 16 & 255),
                       static_cast<char>(v >> 24)};
}

// A 24-bit BMP file of one row of 2 pixels (62 bytes) whose header says `width` and
// `bits`, cut to `keep` bytes.
inline std::string bmp(unsigned width, unsigned bits, size_t keep = 62) {
    const std::string file = "BM" + le32(62) + le32(0) + le32(54) + le32(40) + le32(width) + le32(1) +
                             std::string("\x01\x00", 2) + std::string{static_cast<char>(bits), 0} +
                             std::string(24, '\0') + std::string(8, '\x7F');
    return file.substr(0, keep);
}

}  // namespace bmpbytes

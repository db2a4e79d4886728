/*
 * Builds PNG files in memory as byte strings. encode puts a filter byte before each row, header
 * writes the signature and IHDR, and finish wraps the rows in an uncompressed zlib stream and
 * closes the file. claimingSize takes the same path with too little data, so its checksums are
 * right and only the size is false.
 */
#include "PngFile.h"

#include <algorithm>

namespace pngfile {

namespace {

uint32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        // The subtraction makes a mask of all ones when the low bit is set, else zero, which saves
        // a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

void putBig(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift);
}

void chunk(std::string& out, const char* type, const std::string& data) {
    // The length counts the data alone, while the checksum also covers the type.
    putBig(out, static_cast<uint32_t>(data.size()));
    const std::string body = type + data;
    out += body;
    putBig(out, crc32(body));
}

std::string header(uint32_t width, uint32_t height, int colorType) {
    std::string ihdr;
    putBig(ihdr, width);
    putBig(ihdr, height);
    ihdr += '\x08';
    ihdr += static_cast<char>(colorType);
    ihdr += std::string(3, '\0');
    std::string out = "\x89PNG\r\n\x1a\n";
    chunk(out, "IHDR", ihdr);
    return out;
}

// zlib stream of stored blocks.
std::string deflateStored(const std::string& raw) {
    std::string out = "\x78\x01";
    size_t at = 0;
    // A stored block holds at most 65535 bytes: 70000 become 65535 and 4465. The loop body runs
    // once even for empty input, since a final block is required.
    do {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        out += static_cast<char>(at + n == raw.size() ? 1 : 0);
        out += static_cast<char>(n & 0xFF);
        out += static_cast<char>(n >> 8);
        out += static_cast<char>(~n & 0xFF);
        out += static_cast<char>((~n >> 8) & 0xFF);
        out.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    putBig(out, (b << 16) | a);
    return out;
}

std::string finish(std::string out, const std::string& raw) {
    chunk(out, "IDAT", deflateStored(raw));
    chunk(out, "IEND", "");
    return out;
}

}  // namespace

std::string encode(uint32_t width, uint32_t height, int colorType, const std::vector<uint8_t>& pixels) {
    // pixels must hold rowBytes * height bytes; 3 x 2 RGBA needs 24.
    const size_t rowBytes = size_t{width} * (colorType == 6 ? 4 : 3);
    std::string raw;
    for (uint32_t y = 0; y < height; ++y) {
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(pixels.data()) + rowBytes * y, rowBytes);
    }
    return finish(header(width, height, colorType), raw);
}

std::string claimingSize(uint32_t width, uint32_t height) {
    return finish(header(width, height, 6), std::string(1 + 4, '\0'));
}

}  // namespace pngfile

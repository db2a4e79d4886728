// PngFile.h - small PNG files written by the tests themselves (8-bit, filter 0,
// stored zlib blocks), whole or damaged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pngfile {

// A PNG of `width` x `height` pixels of colour type 6 (RGBA, 4 bytes a pixel in
// `pixels`) or 2 (RGB, 3 bytes), rows top first.
std::string encode(uint32_t width, uint32_t height, int colorType, const std::vector<uint8_t>& pixels);

// A file whose header claims width x height but whose data holds one empty row.
std::string claimingSize(uint32_t width, uint32_t height);

}  // namespace pngfile

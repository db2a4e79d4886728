// Pictra.h - the exports of Pictra.dll, the PNG library.
//
//   PngData data{};
//   if (readPngEx(&data, readFromMyStream, myStream)) {
//       ... data.rows[y][4 * x + 3] is the alpha of pixel (x, y) when colorType is 6 ...
//       freePngData(&data);
//   }
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// A decoded picture, filled by ReadPngEx and owned by the library until FreePngData.
// rows[y] holds width pixels of 8-bit red, green, blue, and alpha when colorType is 6
// (4 bytes a pixel), else without alpha (3 bytes a pixel).
struct PngData {
    uint32_t width;
    uint32_t height;
    uint32_t bitDepth;  // 8
    uint32_t colorType;
    uint32_t rowBytes;
    uint8_t** rows;
};

// Gives up to `count` bytes of the file into `buffer`; returns how many (0 at the end).
using PngReadProc = uint32_t(__cdecl*)(void* user, void* buffer, uint32_t count);
// Reads a whole PNG file through `read`; non-zero on success. On failure the record
// is left zeroed and holds nothing to free.
using ReadPngExProc = int(__cdecl*)(PngData* data, PngReadProc read, void* user);
// Releases what ReadPngEx put into the record and zeroes it.
using FreePngDataProc = void(__cdecl*)(PngData* data);
}

// The record's layout of a 32-bit process is 24 bytes with `rows` at offset 20; a
// 64-bit process aligns the pointer to offset 24.
static_assert(offsetof(PngData, colorType) == 12, "PngData layout");
static_assert(offsetof(PngData, rows) == (sizeof(void*) == 4 ? 20 : 24), "PngData layout");
static_assert(sizeof(PngData) == (sizeof(void*) == 4 ? 24 : 32), "PngData layout");

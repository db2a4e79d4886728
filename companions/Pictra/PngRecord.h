// PngRecord.h - the bytes of a PngData record for a process of either width.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct PngRecordFields {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bitDepth = 0;
    uint32_t colorType = 0;
    uint32_t rowBytes = 0;
    uint64_t rows = 0;  // the row table's address
};

// The record as a process with pointers of `pointerSize` bytes (4 or 8) lays it out:
// five little-endian u32, then the address, aligned to its own size.
std::vector<uint8_t> buildPngRecord(const PngRecordFields& fields, size_t pointerSize);

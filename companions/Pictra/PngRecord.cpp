/*
 * Writes each field byte by byte, so the layout follows pointerSize and not the building process.
 */
#include "companions/Pictra/PngRecord.h"

std::vector<uint8_t> buildPngRecord(const PngRecordFields& fields, size_t pointerSize) {
    std::vector<uint8_t> bytes;
    auto put = [&bytes](uint64_t value, size_t size) {
        for (size_t i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    for (uint32_t word : {fields.width, fields.height, fields.bitDepth, fields.colorType, fields.rowBytes})
        put(word, 4);
    // Rounds the 20 bytes so far up to 24 for 8-byte pointers; 4-byte ones add nothing.
    bytes.resize((bytes.size() + pointerSize - 1) / pointerSize * pointerSize, 0);
    put(fields.rows, pointerSize);
    return bytes;
}

/*
 * Lays out evaluation requests as byte vectors: each starts from the same eight-byte head, and an
 * argument is first made into a record, then either embedded in the request or passed by address.
 */
#include "firmware/EvalRequest.h"

#include "firmware/ByteOrder.h"

namespace {

using byteorder::appendU16;
using byteorder::appendU32;

std::vector<uint8_t> head(uint32_t command, uint32_t method) {
    std::vector<uint8_t> out;
    appendU32(out, command);
    appendU32(out, method);
    return out;
}

}  // namespace

std::vector<uint8_t> buildEvalRequest(uint32_t method) {
    std::vector<uint8_t> out = head(kEvalCommand, method);
    out.resize(20, 0);
    return out;
}

std::vector<uint8_t> buildArgumentRecord(const uint32_t* words, size_t wordCount) {
    std::vector<uint8_t> out;
    appendU16(out, static_cast<uint16_t>(AcpiArgumentType::Buffer));
    // The length counts only the words, not this four-byte header; the limit of 24 words gives 96.
    appendU16(out, static_cast<uint16_t>(4 * wordCount));
    for (size_t i = 0; i < wordCount; ++i) appendU32(out, words[i]);
    return out;
}

uint32_t argumentSize(const std::vector<uint8_t>& record) {
    const uint32_t dataLength = record.size() < 4 ? 0 : byteorder::readU16(&record[2]);
    // Three words give 12 + 4 = 16; an empty or truncated record still counts as 8.
    return dataLength <= 4 ? 8 : dataLength + 4;
}

std::vector<uint8_t> buildEvalRequestInline(uint32_t method, const std::vector<uint8_t>& record) {
    const uint32_t size = argumentSize(record);
    std::vector<uint8_t> out = head(kEvalCommandWithArgument, method);
    appendU32(out, 1);
    appendU32(out, size);
    out.insert(out.end(), record.begin(), record.end());
    // Pads a record shorter than its argument size: one without data has 4 bytes and is filled up
    // to 8.
    out.resize(16 + size, 0);
    return out;
}

std::vector<uint8_t> buildEvalRequestAddress(uint32_t method, uint32_t argumentSize, uint32_t recordAddress) {
    std::vector<uint8_t> out = head(kEvalCommandWithArgument, method);
    appendU32(out, 1);
    appendU32(out, argumentSize);
    appendU32(out, recordAddress);
    return out;
}

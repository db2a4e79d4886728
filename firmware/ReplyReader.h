// ReplyReader.h - walks the argument list of a firmware method's reply.
//
//   ReplyReader reader(reply, returnedBytes);
//   ReplyArgument arg;
//   while (reader.next(arg)) { ... arg.integer() ... arg.text() ... }
//
// Reply layout: u32 signature, u32 length, u32 argument count, then the arguments.
// Each argument: u16 type, u16 data length, then the data; the next argument
// begins 8 bytes after the start of this one when the data length is at most 4,
// data length + 4 bytes after it otherwise.
//
// The walk never reads outside the bytes it was given: it stops at the argument
// count or at the first argument whose header does not fit, and an argument whose
// data runs past the end exposes only the bytes that are there.
#pragma once

#include "firmware/AcpiInterface.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct ReplyArgument {
    uint16_t type = 0;
    uint16_t length = 0;  // data length as the reply states it
    const uint8_t* data = nullptr;
    size_t available = 0;  // data bytes inside the reply: at most `length`

    bool is(AcpiArgumentType t) const { return type == static_cast<uint16_t>(t); }
    // The first four data bytes, little-endian; missing bytes read as 0.
    uint32_t integer() const;
    // The characters up to the first zero, at most `maxChars` of them.
    std::string text(size_t maxChars = SIZE_MAX) const;
    // Copies at most `capacity` data bytes to `dest`; returns how many it copied.
    size_t copyTo(void* dest, size_t capacity) const;
};

class ReplyReader {
public:
    // Which part of the count word limits the walk: the locked calls count only
    // its low byte, the descriptor walks the whole word.
    enum class Count { LowByte, WholeWord };

    // REQUIRES: `reply` holds `size` readable bytes (pass the smaller of the bytes
    // returned and the buffer's capacity).
    ReplyReader(const void* reply, size_t size, Count count = Count::WholeWord);

    // The argument count as the reply states it (0 when the reply is too short).
    uint32_t count() const { return count_; }
    // Reads the next argument; false when the count or the bytes are used up.
    bool next(ReplyArgument& arg);

private:
    const uint8_t* reply_;
    size_t size_;
    uint32_t count_ = 0;
    uint32_t index_ = 0;
    size_t offset_ = 12;
};

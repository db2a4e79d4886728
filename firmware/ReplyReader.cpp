/*
 * Walks a firmware reply in place: the constructor takes the argument count from the header, and
 * each successful next() points the caller's ReplyArgument into the reply and moves on. The reply
 * buffer must therefore outlive the use of the arguments read from it.
 */
#include "firmware/ReplyReader.h"

#include "firmware/ByteOrder.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kHeaderBytes = 12;
constexpr size_t kArgumentHeaderBytes = 4;

using byteorder::readU16;
using byteorder::readU32;

}  // namespace

uint32_t ReplyArgument::integer() const {
    return readU32(data, available);
}

std::string ReplyArgument::text(size_t maxChars) const {
    const size_t limit = std::min(available, maxChars);
    const auto* end = static_cast<const uint8_t*>(std::memchr(data, 0, limit));
    return std::string(reinterpret_cast<const char*>(data), end ? static_cast<size_t>(end - data) : limit);
}

size_t ReplyArgument::copyTo(void* dest, size_t capacity) const {
    const size_t n = std::min(available, capacity);
    if (n) std::memcpy(dest, data, n);
    return n;
}

ReplyReader::ReplyReader(const void* reply, size_t size, Count count)
    : reply_(static_cast<const uint8_t*>(reply)), size_(reply ? size : 0) {
    if (size_ >= kHeaderBytes) {
        count_ = readU32(reply_ + 8);
        if (count == Count::LowByte) count_ &= 0xFF;
    }
}

bool ReplyReader::next(ReplyArgument& arg) {
    // A stated length that overruns the reply leaves offset_ beyond size_, so that is tested
    // before the unsigned subtraction, which would wrap around.
    if (index_ >= count_ || offset_ > size_ || size_ - offset_ < kArgumentHeaderBytes) return false;
    const uint8_t* p = reply_ + offset_;
    arg.type = readU16(p);
    arg.length = readU16(p + 2);
    arg.data = p + kArgumentHeaderBytes;
    arg.available = std::min<size_t>(arg.length, size_ - offset_ - kArgumentHeaderBytes);
    // Lengths 0 to 4 share an 8-byte slot; longer data is not padded, so length 5 advances 9
    // bytes.
    offset_ += arg.length <= 4 ? 8 : arg.length + kArgumentHeaderBytes;
    ++index_;
    return true;
}

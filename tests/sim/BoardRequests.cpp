/*
 * Builds request buffers for the tests and takes reply buffers apart again. The eval functions
 * write 32-bit words, low byte first, with the packed method name second; the inline form appends
 * a finished argument record, the address form only points to one. walkReply reports malformed
 * input as test failures and returns the arguments read so far.
 */
#include "BoardRequests.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace boardtest {
namespace {

void put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t get32(const uint8_t* p) {
    // The top byte is made unsigned before the shift, since 0x80 or more shifted by 24 as an int
    // would reach the sign bit.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint32_t name(const char* method) {
    // Packs the first four characters, so the string needs at least four bytes: "ABCD" gives
    // 0x44434241.
    return get32(reinterpret_cast<const uint8_t*>(method));
}

}  // namespace

Bytes evalNoArgs(const char* method) {
    Bytes b;
    for (uint32_t v : {1u, name(method), 0u, 0u, 0u}) put32(b, v);
    return b;
}

Bytes argumentRecord(const std::vector<uint32_t>& words) {
    Bytes b = {2, 0, static_cast<uint8_t>(4 * words.size()), 0};
    for (uint32_t w : words) put32(b, w);
    // Without words the record would be 4 bytes; it is padded to 8 while its length field stays 0.
    if (b.size() < 8) b.resize(8);
    return b;
}

Bytes evalInline(const char* method, const std::vector<uint32_t>& words) {
    Bytes record = argumentRecord(words);
    Bytes b;
    for (uint32_t v : {4u, name(method), 1u, static_cast<uint32_t>(record.size())}) put32(b, v);
    b.insert(b.end(), record.begin(), record.end());
    return b;
}

Bytes evalAddress(const char* method, uint32_t address, uint32_t recordSize) {
    Bytes b;
    for (uint32_t v : {4u, name(method), 1u, recordSize, address}) put32(b, v);
    return b;
}

uint32_t Arg::integer() const {
    EXPECT_EQ(data.size(), 4u);
    return data.size() == 4 ? get32(data.data()) : 0;
}

std::string Arg::text() const {
    return std::string(reinterpret_cast<const char*>(data.data()),
                       strnlen(reinterpret_cast<const char*>(data.data()), data.size()));
}

std::vector<uint32_t> Arg::words() const {
    std::vector<uint32_t> w;
    for (size_t i = 0; i + 4 <= data.size(); i += 4) w.push_back(get32(&data[i]));
    return w;
}

std::vector<Arg> walkReply(const Bytes& reply) {
    std::vector<Arg> args;
    if (reply.size() < 12) {
        ADD_FAILURE() << "reply of " << reply.size() << " bytes";
        return args;
    }
    EXPECT_EQ(get32(&reply[0]), 0x426F6541u) << "signature";
    EXPECT_EQ(get32(&reply[4]), reply.size()) << "length";
    uint32_t count = get32(&reply[8]);
    size_t at = 12;
    for (uint32_t i = 0; i < count; ++i) {
        if (at + 4 > reply.size()) {
            ADD_FAILURE() << "argument " << i << " runs past the reply";
            return args;
        }
        Arg arg;
        arg.type = static_cast<uint16_t>(reply[at] | reply[at + 1] << 8);
        size_t length = reply[at + 2] | reply[at + 3] << 8;
        if (at + 4 + length > reply.size()) {
            ADD_FAILURE() << "data of argument " << i << " runs past the reply";
            return args;
        }
        arg.data.assign(reply.begin() + at + 4, reply.begin() + at + 4 + length);
        args.push_back(arg);
        // Data of up to 4 bytes takes a slot of 8 with its head, longer data is not padded: length
        // 2 moves on by 8, length 6 by 10.
        at += length <= 4 ? 8 : length + 4;
    }
    EXPECT_EQ(at, reply.size()) << "bytes after the last argument";
    return args;
}

LowMemory::LowMemory(size_t size) {
    for (uintptr_t a = 0x10000000; a < 0xF0000000 && !p_; a += 0x01000000)
        p_ = static_cast<uint8_t*>(
            VirtualAlloc(reinterpret_cast<void*>(a), size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (!p_) throw std::runtime_error("no free memory below 4 GB");
}

LowMemory::~LowMemory() {
    VirtualFree(p_, 0, MEM_RELEASE);
}

}  // namespace boardtest

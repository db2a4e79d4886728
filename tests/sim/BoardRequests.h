// Test helpers: requests of the ACPI driver device built byte by byte, and a walker
// for its replies. Written apart from the board so the tests check its layout.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace boardtest {

using Bytes = std::vector<uint8_t>;

// Command 1: {1, method, 0, 0, 0}.
Bytes evalNoArgs(const char* method);
// The argument record {u16 2, u16 4 x n, words}.
Bytes argumentRecord(const std::vector<uint32_t>& words);
// Command 4 with the record inline: {4, method, 1, record size, record}.
Bytes evalInline(const char* method, const std::vector<uint32_t>& words);
// Command 4 with the record's 32-bit address: {4, method, 1, record size, address}.
Bytes evalAddress(const char* method, uint32_t address, uint32_t recordSize);

struct Arg {
    uint16_t type = 0;
    Bytes data;
    uint32_t integer() const;  // REQUIRES: 4 data bytes
    std::string text() const;  // up to the terminating zero
    std::vector<uint32_t> words() const;
};

// Checks the reply head (signature, length = size) and walks its arguments by the
// next-argument rule; adds a test failure when the reply is malformed.
std::vector<Arg> walkReply(const Bytes& reply);

// Committed read-write memory below 4 GB, so that a 32-bit address reaches it.
class LowMemory {
public:
    explicit LowMemory(size_t size);
    ~LowMemory();
    LowMemory(const LowMemory&) = delete;
    LowMemory& operator=(const LowMemory&) = delete;
    uint8_t* get() const { return p_; }
    uint32_t address() const { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p_)); }

private:
    uint8_t* p_ = nullptr;
};

}  // namespace boardtest

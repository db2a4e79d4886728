// FakeDevice.h - a scripted driver device for the firmware tests: it implements
// the device-I/O seam, records every request and answers from a script.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace fake {

// A reply buffer: u32 signature, u32 length, u32 count, then the arguments.
class Reply {
public:
    Reply& integer(uint32_t value);
    // A string argument of the characters and a terminating zero.
    Reply& string(const std::string& text);
    Reply& buffer(std::initializer_list<uint32_t> words);
    Reply& buffer(const std::vector<uint32_t>& words);
    // An argument as raw bytes: type, stated length and the data that follows.
    Reply& raw(uint16_t type, uint16_t length, const std::vector<uint8_t>& data);
    // States `count` arguments whatever was added.
    Reply& count(uint32_t count);
    // Cuts the reply to its first `size` bytes.
    Reply& truncate(size_t size);

    std::vector<uint8_t> bytes() const;

private:
    std::vector<uint8_t> args_;
    uint32_t added_ = 0;
    int64_t count_ = -1;
    size_t truncate_ = SIZE_MAX;
};

struct Request {
    DWORD code = 0;
    std::vector<uint8_t> input;
    DWORD outSize = 0;

    uint32_t word(size_t index) const;  // the u32 at byte offset 4 x index
    uint32_t command() const { return word(0); }
    uint32_t method() const { return word(1); }
    // The words of an inline argument record (command 4).
    std::vector<uint32_t> argumentWords() const;
};

struct Answer {
    bool ok = true;
    DWORD error = 0;
    std::vector<uint8_t> bytes;
    // Byte count to report when it should differ from the bytes written.
    int64_t returned = -1;
};

// Bytes written after every reply to the end of the output buffer: string
// arguments "XXX", so that a walk past the returned bytes finds visible text,
// the integer 0x00585858 and the method name "XXX".
constexpr uint32_t kPoisonInteger = 0x00585858;

// The device of the running test. Reset with device() = FakeDevice() between tests.
struct FakeDevice {
    bool openFails = false;
    // Answers IOCTL_ACPI_EVAL; an answer longer than the output buffer fails
    // with ERROR_INSUFFICIENT_BUFFER as the driver would.
    std::function<Answer(const Request&)> answer;
    // Runs inside every request, before it is answered.
    std::function<void(const Request&)> during;
    std::vector<Request> requests;

    std::vector<Request> evalRequests() const;  // the IOCTL_ACPI_EVAL ones
};

FakeDevice& device();

}  // namespace fake

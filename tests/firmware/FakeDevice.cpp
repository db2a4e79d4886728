/*
 * Answers the driver calls of the firmware code in memory. A test scripts replies with `Reply`,
 * whose `bytes()` lays out the buffer, and hands them over through the `answer` callback of the
 * single `device()` object. `deviceControl` logs the request, runs `during`, checks the handle and
 * then asks `answer`. `Request` decodes the logged input, so that a script or a test can see what
 * was asked.
 */
#include "FakeDevice.h"

#include "firmware/AcpiDriver.h"
#include "firmware/ByteOrder.h"
#include "firmware/DeviceIo.h"

#include <algorithm>
#include <cstring>

namespace fake {

namespace {

using byteorder::appendU16;
using byteorder::appendU32;

const HANDLE kHandle = reinterpret_cast<HANDLE>(static_cast<intptr_t>(0x4242));

}  // namespace

Reply& Reply::integer(uint32_t value) {
    std::vector<uint8_t> data;
    appendU32(data, value);
    return raw(0, 4, data);
}

Reply& Reply::string(const std::string& text) {
    std::vector<uint8_t> data(text.begin(), text.end());
    data.push_back(0);
    return raw(1, static_cast<uint16_t>(data.size()), data);
}

Reply& Reply::buffer(std::initializer_list<uint32_t> words) {
    return buffer(std::vector<uint32_t>(words));
}

Reply& Reply::buffer(const std::vector<uint32_t>& words) {
    std::vector<uint8_t> data;
    for (uint32_t w : words) appendU32(data, w);
    return raw(2, static_cast<uint16_t>(data.size()), data);
}

// Writes `length` as stated, without comparing it to the data: raw(1, 200, {'B', 'A'}) takes 8
// bytes, two of them padding, yet claims 200.
Reply& Reply::raw(uint16_t type, uint16_t length, const std::vector<uint8_t>& data) {
    appendU16(args_, type);
    appendU16(args_, length);
    args_.insert(args_.end(), data.begin(), data.end());
    // Short data still occupies the 4 bytes of an 8-byte argument.
    if (data.size() < 4) args_.resize(args_.size() + 4 - data.size(), 0);
    ++added_;
    return *this;
}

Reply& Reply::count(uint32_t count) {
    count_ = count;
    return *this;
}

Reply& Reply::truncate(size_t size) {
    truncate_ = size;
    return *this;
}

// The stated length is computed before the cut, so a truncated reply still claims its full size.
// One integer gives 12 + 8 = 20.
std::vector<uint8_t> Reply::bytes() const {
    std::vector<uint8_t> out;
    appendU32(out, 0x426F6541);
    appendU32(out, static_cast<uint32_t>(12 + args_.size()));
    appendU32(out, count_ >= 0 ? static_cast<uint32_t>(count_) : added_);
    out.insert(out.end(), args_.begin(), args_.end());
    if (out.size() > truncate_) out.resize(truncate_);
    return out;
}

uint32_t Request::word(size_t index) const {
    return input.size() >= 4 * index + 4 ? byteorder::readU32(input.data() + 4 * index) : 0;
}

// Stops at the stated length or the end of the input, whichever comes first, and drops a partial
// last word. The data starts at offset 20, which is word 5.
std::vector<uint32_t> Request::argumentWords() const {
    std::vector<uint32_t> words;
    if (input.size() < 20) return words;
    const size_t length = byteorder::readU16(&input[18]);
    for (size_t i = 0; i < length / 4 && 20 + 4 * i + 4 <= input.size(); ++i) words.push_back(word(5 + i));
    return words;
}

std::vector<Request> FakeDevice::evalRequests() const {
    std::vector<Request> out;
    std::copy_if(requests.begin(), requests.end(), std::back_inserter(out),
                 [](const Request& r) { return r.code == IOCTL_ACPI_EVAL; });
    return out;
}

FakeDevice& device() {
    static FakeDevice instance;
    return instance;
}

}  // namespace fake

namespace deviceio {

HANDLE openDevice(const char* name) {
    if (fake::device().openFails || std::strcmp(name, "\\\\.\\QMXACPI") != 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    return fake::kHandle;
}

BOOL deviceControl(HANDLE device, DWORD code, void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned) {
    fake::FakeDevice& d = fake::device();
    fake::Request request;
    request.code = code;
    request.input.assign(static_cast<uint8_t*>(in), static_cast<uint8_t*>(in) + (in ? inSize : 0));
    request.outSize = outSize;
    // Logged before the handle check, so refused requests count too.
    d.requests.push_back(request);
    if (d.during) d.during(request);
    *returned = 0;
    if (device != fake::kHandle) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Other codes, or a device without a script, succeed with zero bytes returned and `out`
    // untouched.
    if (code != IOCTL_ACPI_EVAL || !d.answer) return TRUE;
    fake::Answer a = d.answer(request);
    if (!a.ok || a.bytes.size() > outSize) {
        SetLastError(a.ok ? ERROR_INSUFFICIENT_BUFFER : a.error);
        return FALSE;
    }
    auto* o = static_cast<uint8_t*>(out);
    std::memcpy(o, a.bytes.data(), a.bytes.size());
    static const uint8_t poison[8] = {1, 0, 4, 0, 'X', 'X', 'X', 0};
    // The pattern restarts right behind the reply, where a walk that goes too far would look for
    // the next argument.
    for (size_t i = a.bytes.size(); i < outSize; ++i) o[i] = poison[(i - a.bytes.size()) % 8];
    *returned = a.returned >= 0 ? static_cast<DWORD>(a.returned) : static_cast<DWORD>(a.bytes.size());
    return TRUE;
}

}  // namespace deviceio

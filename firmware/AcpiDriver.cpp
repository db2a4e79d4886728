#include "firmware/AcpiDriver.h"

#include "base/AgingLog.h"
#include "base/MemoLog.h"
#include "base/Win32Check.h"
#include "firmware/DeviceIo.h"
#include "firmware/EvalRequest.h"
#include "firmware/ReplyReader.h"
#include "vcl/Handle.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

namespace {

constexpr char kSioMutexName[] = "TARKA_SIO_MUTEX";
constexpr DWORD kLockWaitMs = 1000;

using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);

IsWow64ProcessFn isWow64Process = nullptr;
// Set once at start-up; never closed (the device stays open for the program's life).
HANDLE device = INVALID_HANDLE_VALUE;
bool wow64 = false;
std::atomic<uint32_t> lastError{0};
vcl::unique_handle sioMutex;

struct Wow64Init {
    Wow64Init() { initIsWow64(); }
} wow64Init;

// The request of the system's width: a 64-bit system takes the record inline
// (always so for a 64-bit process); 32-bit Windows takes its address.
bool inlineArguments() {
    return sizeof(void*) == 8 || wow64;
}

bool sendEval(const std::vector<uint8_t>& request, void* reply, uint32_t& replySize) {
    if (device == INVALID_HANDLE_VALUE) return false;
    DWORD returned = 0;
    if (!deviceio::deviceControl(device, IOCTL_ACPI_EVAL, const_cast<uint8_t*>(request.data()),
                                 static_cast<DWORD>(request.size()), reply, replySize, &returned)) {
        lastError = GetLastError();
        return false;
    }
    replySize = std::min<uint32_t>(returned, replySize);
    return true;
}

// The firmware lock held for one evaluation: a bounded wait whose outcome is
// not examined, the event reset while the firmware is busy and set afterwards.
class SioLock {
public:
    SioLock() : event_(sioMutex.get()) {
        if (!event_) return;
        WaitForSingleObject(event_, kLockWaitMs);
        ResetEvent(event_);
    }
    ~SioLock() {
        if (event_) SetEvent(event_);
    }
    SioLock(const SioLock&) = delete;
    SioLock& operator=(const SioLock&) = delete;

private:
    HANDLE event_;
};

// Whether the first `count` words of a tuning list hold a whole end pair.
bool hasEndPair(const uint32_t* list, size_t count) {
    for (size_t i = 0; i + 1 < count; i += 2)
        if (list[i] == kTuningListEnd) return true;
    return false;
}

// Evaluates `method` with `wordCount` words under the lock into `reply`
// (kReplyBytes long); on success `size` is the byte count returned.
bool evalLocked(uint32_t method, const uint32_t* words, size_t wordCount, std::vector<uint8_t>& reply, uint32_t& size) {
    reply.assign(kReplyBytes, 0);
    size = kReplyBytes;
    SioLock lock;
    return evalMethodWithArgs(method, reply.data(), size, wordCount, words);
}

}  // namespace

void initIsWow64() {
    HMODULE kernel = GetModuleHandleA("kernel32");
    isWow64Process = kernel ? vcl::libraryFunction<IsWow64ProcessFn>(kernel, "IsWow64Process") : nullptr;
}

bool isWow64() {
    BOOL result = FALSE;
    return isWow64Process && isWow64Process(GetCurrentProcess(), &result) && result;
}

bool openAcpiDevice() {
    device = deviceio::openDevice(kAcpiDeviceName);
    if (device == INVALID_HANDLE_VALUE) return false;
    initAcpiDevice();
    wow64 = isWow64();
    return true;
}

bool initAcpiDevice() {
    if (device == INVALID_HANDLE_VALUE) return false;
    DWORD returned = 0;
    if (deviceio::deviceControl(device, IOCTL_ACPI_INIT, nullptr, 0, nullptr, 0, &returned)) return true;
    lastError = GetLastError();
    return false;
}

bool evalMethod(uint32_t method, void* reply, uint32_t& replySize) {
    return sendEval(buildEvalRequest(method), reply, replySize);
}

bool evalMethodWithArgs(uint32_t method, void* reply, uint32_t& replySize, size_t wordCount, const uint32_t* words) {
    if (device == INVALID_HANDLE_VALUE || wordCount < 1 || wordCount > kMaxArgumentWords) return false;
    const std::vector<uint8_t> record = buildArgumentRecord(words, wordCount);
    if (inlineArguments()) return sendEval(buildEvalRequestInline(method, record), reply, replySize);
    // Only a 32-bit process gets here, so the record's address fits the field.
    const auto address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(record.data()));
    return sendEval(buildEvalRequestAddress(method, argumentSize(record), address), reply, replySize);
}

int callMethodLocked(uint32_t method, const uint32_t* words, uint32_t argumentBytes, void* dest, uint32_t capacity,
                     uint32_t* copied) {
    if (copied) *copied = 0;
    std::vector<uint8_t> reply;
    uint32_t size = 0;
    if (!evalLocked(method, words, argumentBytes / 4, reply, size)) return 1;
    ReplyReader reader(reply.data(), size, ReplyReader::Count::LowByte);
    ReplyArgument first;
    if (dest && reader.next(first)) {
        const size_t n = first.copyTo(dest, capacity);
        if (copied) *copied = static_cast<uint32_t>(n);
    }
    return 0;
}

int getItem(uint32_t itemId, uint32_t* value) {
    uint32_t reply[2] = {0, 0};  // status, value
    uint32_t copied = 0;
    if (callMethodLocked(METHOD_GITM, &itemId, sizeof itemId, reply, sizeof reply, &copied) != 0) return 1;
    if ((reply[0] & 1) == 0) return 2;
    // A reply that carries its status but not the whole value is a failed read.
    if (copied < sizeof reply) return 1;
    if (!value) return 3;
    *value = reply[1];
    return 0;
}

bool setItem(uint32_t itemId, uint32_t option, uint32_t mode) {
    const uint32_t words[3] = {itemId, option, mode};
    uint32_t reply[2] = {0, 0};
    return callMethodLocked(METHOD_SITM, words, sizeof words, reply, sizeof reply) == 0;
}

int getGroup(uint32_t group, void* reply, uint32_t capacity, uint32_t* returned) {
    if (!reply || capacity == 0) return 1;
    uint32_t size = capacity;
    if (!evalMethodWithArgs(METHOD_GGRP, reply, size, 1, &group)) return 2;
    if (returned) *returned = size;
    return 0;
}

int getTuningTable(uint32_t mhz, void* dest, uint32_t itemId) {
    if (!dest) return 1;
    const uint32_t words[2] = {itemId, mhz};
    std::vector<uint8_t> reply;
    uint32_t size = 0;
    if (!evalLocked(METHOD_GITM, words, 2, reply, size)) return 1;
    ReplyReader reader(reply.data(), size, ReplyReader::Count::LowByte);
    ReplyArgument arg;
    size_t listWords = 0;  // of the last list copied, as far as its words arrived
    while (reader.next(arg)) {
        // Words 2 to w - 1 of a buffer of w words are the list.
        constexpr size_t kSkipped = 8;
        if (!arg.is(AcpiArgumentType::Buffer) || arg.available <= kSkipped) continue;
        const size_t bytes = std::min((arg.available - kSkipped) / 4 * 4, static_cast<size_t>(kTuningListBytes));
        std::memcpy(dest, arg.data + kSkipped, bytes);
        listWords = bytes / 4;
    }
    if (hasEndPair(static_cast<const uint32_t*>(dest), listWords)) return 0;
    // A reply cut short would leave half a pair, or part of an item id, to be written.
    std::memset(dest, 0, kTuningListBytes);
    static_cast<uint32_t*>(dest)[0] = kTuningListEnd;
    const AnsiString line =
        AnsiString().sprintf("### getTuningTable - %u MHz: no end pair in the reply, list refused..", mhz);
    addLog(line);
    agingLog(line);
    return 2;
}

uint32_t lastAcpiError() {
    return lastError;
}

void createSioMutex() {
    sioMutex = createOrOpenEvent(kSioMutexName);
}

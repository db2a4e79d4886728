// GuardedBuffer.h - bytes that end exactly where a no-access page begins, so
// that reading or writing one byte past them faults.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

class GuardedBuffer {
public:
    explicit GuardedBuffer(size_t size) : size_(size) {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        const size_t page = info.dwPageSize;
        // Rounds up to whole pages. With 4096-byte pages, 5000 bytes need two, and `data_` starts
        // at offset 8192 - 5000 = 3192, so its end meets the guard page. Size 0 leaves only the
        // guard page, and any access through `data_` faults.
        const size_t dataPages = (size + page - 1) / page;
        base_ = static_cast<uint8_t*>(
            VirtualAlloc(nullptr, (dataPages + 1) * page, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        DWORD old = 0;
        if (!base_ || !VirtualProtect(base_ + dataPages * page, page, PAGE_NOACCESS, &old))
            throw std::runtime_error("cannot make a guarded buffer");
        data_ = base_ + dataPages * page - size;
    }
    GuardedBuffer(const std::vector<uint8_t>& bytes) : GuardedBuffer(bytes.size()) {
        if (!bytes.empty()) std::memcpy(data_, bytes.data(), bytes.size());
    }
    ~GuardedBuffer() { VirtualFree(base_, 0, MEM_RELEASE); }
    // The destructor releases the whole region, so a copy would free the same pages twice.
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    uint8_t* data() { return data_; }
    size_t size() const { return size_; }

private:
    size_t size_;
    uint8_t* base_ = nullptr;
    uint8_t* data_ = nullptr;
};

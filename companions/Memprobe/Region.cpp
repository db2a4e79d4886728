// Region.cpp - committing and releasing the memory to test.
#include "companions/Memprobe/Region.h"

#include <windows.h>

#include <utility>

namespace memprobe {

Region Region::upTo(size_t bytes) {
    void* base = nullptr;
    // backOff stops at the first size granted, so base holds that allocation when got is nonzero.
    // For 1 GiB the second try is 960 MiB.
    const size_t got = backOff(bytes, [&base](size_t size) {
        base = VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        return base != nullptr;
    });
    return got ? Region(base, got) : Region();
}

Region::~Region() {
    release();
}

Region::Region(Region&& other) noexcept
    : base_(std::exchange(other.base_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}

Region& Region::operator=(Region&& other) noexcept {
    if (this != &other) {
        // The memory held so far must go first, or overwriting base_ would leak it.
        release();
        base_ = std::exchange(other.base_, nullptr);
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}

void Region::release() {
    // MEM_RELEASE requires a size of 0 and frees the whole reservation.
    if (base_) VirtualFree(base_, 0, MEM_RELEASE);
    base_ = nullptr;
    bytes_ = 0;
}

}  // namespace memprobe

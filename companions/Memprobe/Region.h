// Region.h - memory to test: as much of a share as the system commits.
//
//   memprobe::Region region = memprobe::Region::upTo(bytes);
//   if (region) test(region.words(), region.size() / 8);
#pragma once

#include <cstddef>
#include <cstdint>

namespace memprobe {

// The largest of `want`, 15/16 of it, 14/16, ... 1/16 of it that `commit` grants
// (commit(bytes) returns whether it got them); 0 when it grants none of them.
template <class Commit>
size_t backOff(size_t want, Commit commit) {
    for (size_t sixteenths = 16; sixteenths > 0; --sixteenths) {
        const size_t bytes = sixteenths == 16 ? want : want / 16 * sixteenths;
        if (bytes > 0 && commit(bytes)) return bytes;
    }
    return 0;
}

// Committed read-write memory, released when its owner goes away.
class Region {
public:
    // As much of `bytes` as the system commits, after backOff; empty when it commits none.
    static Region upTo(size_t bytes);

    Region() = default;
    ~Region();
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;
    Region(Region&& other) noexcept;
    Region& operator=(Region&& other) noexcept;

    explicit operator bool() const { return base_ != nullptr; }
    uint64_t* words() const { return static_cast<uint64_t*>(base_); }
    size_t size() const { return bytes_; }  // in bytes

private:
    Region(void* base, size_t bytes) : base_(base), bytes_(bytes) {}
    void release();

    void* base_ = nullptr;
    size_t bytes_ = 0;
};

}  // namespace memprobe

// PlainLoop.h - the plainest write-then-verify loop of one instruction set: fill
// memory with one value in its widest vectors (companions/Memprobe/VectorOps.h),
// with non-temporal or ordinary stores, then compare every word with it. One
// version per instruction set, each in a file built for it.
//
//   bool right = bench::plainLoopAvx512(words, count, value, true);
#pragma once

#include <cstddef>
#include <cstdint>

namespace bench {

// Writes `value` into words[0 .. count-1], streamed or stored, then reads them all
// back; returns whether every word read was `value`.
// REQUIRES: `words` aligned to 64 bytes, `count` a multiple of 8; the processor
// supports the function's instruction set.
bool plainLoopAvx512(uint64_t* words, size_t count, uint64_t value, bool stream);
bool plainLoopAvx2(uint64_t* words, size_t count, uint64_t value, bool stream);
bool plainLoopSse2(uint64_t* words, size_t count, uint64_t value, bool stream);

template <class Ops>
bool plainLoop(uint64_t* words, size_t count, uint64_t value, bool stream) {
    constexpr size_t kStep = sizeof(typename Ops::V) / sizeof(uint64_t);
    const typename Ops::V v = Ops::set1(value);
    if (stream) {
        for (size_t i = 0; i < count; i += kStep) Ops::stream(words + i, v);
        Ops::fence();
    } else {
        for (size_t i = 0; i < count; i += kStep) Ops::store(words + i, v);
    }
    __asm__ __volatile__("" ::: "memory");  // the reads below go to memory
    typename Ops::V differ = Ops::zeros();
    for (size_t i = 0; i < count; i += kStep) differ = Ops::orDifference(differ, Ops::read(words + i), v);
    return Ops::zero(differ);
}

}  // namespace bench

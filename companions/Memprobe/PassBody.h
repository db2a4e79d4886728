// PassBody.h - the body of Memprobe's pass (Pass.h), for the vector operations of
// one instruction set (VectorOps.h); each Pass*.cpp instantiates it once.
#pragma once

#include "companions/Memprobe/Pass.h"
#include "companions/Memprobe/Patterns.h"

namespace memprobe {

// Writes `pattern` into words[0 .. count-1], then reads every word back and
// reports the wrong ones. The reads are compared a chunk at a time; only a chunk
// with a difference is looked at word by word.
template <class Ops, class Pattern>
void testPattern(uint64_t* words, size_t count, Pattern pattern, int index, const Fault* fault, Stores stores,
                 Report report, void* context) {
    constexpr size_t kVectorWords = Line<Ops>::kVectorWords;
    Pattern writer = pattern;
    if (stores == Stores::nonTemporal) {
        for (size_t i = 0; i < count; i += kLineWords) {
            const Line<Ops> line = writer.next();
#pragma GCC unroll 4
            for (size_t k = 0; k < Line<Ops>::kParts; ++k) Ops::stream(words + i + k * kVectorWords, line.part[k]);
        }
        Ops::fence();
    } else {
        for (size_t i = 0; i < count; i += kLineWords) {
            const Line<Ops> line = writer.next();
#pragma GCC unroll 4
            for (size_t k = 0; k < Line<Ops>::kParts; ++k) Ops::store(words + i + k * kVectorWords, line.part[k]);
        }
    }
    if (fault && fault->pattern == index) words[fault->word] ^= fault->bits;
    __asm__ __volatile__("" ::: "memory");  // the reads below go to memory

    constexpr size_t kChunk = 4096;
    int lines = 0;
    for (size_t start = 0; start < count; start += kChunk) {
        const size_t end = start + kChunk < count ? start + kChunk : count;
        Pattern again = pattern;
        typename Ops::V differ = Ops::zeros();
        for (size_t i = start; i < end; i += kLineWords) {
            const Line<Ops> line = pattern.next();
#pragma GCC unroll 4
            for (size_t k = 0; k < Line<Ops>::kParts; ++k)
                differ = Ops::orDifference(differ, Ops::read(words + i + k * kVectorWords), line.part[k]);
        }
        if (Ops::zero(differ)) continue;
        for (size_t i = start; i < end && lines < kLinesPerPattern; i += kLineWords) {
            uint64_t expected[kLineWords];
            const Line<Ops> line = again.next();
            for (size_t k = 0; k < Line<Ops>::kParts; ++k) Ops::store(expected + k * kVectorWords, line.part[k]);
            for (size_t k = 0; k < kLineWords && lines < kLinesPerPattern; ++k) {
                const uint64_t read = words[i + k];
                if (read == expected[k]) continue;
                report(context, {&words[i + k], Pattern::kName, expected[k], read});
                ++lines;
            }
        }
    }
}

template <class Ops>
void testPass(uint64_t* words, size_t count, uint64_t pass, const Fault* fault, Stores stores, Report report,
              void* context) {
    const uint64_t invert = (pass & 1) ? ~uint64_t{0} : 0;
    testPattern<Ops>(words, count, AddressPattern<Ops>(words, invert), 0, fault, stores, report, context);
    testPattern<Ops>(words, count, WalkingBits<Ops>(pass), 1, fault, stores, report, context);
    testPattern<Ops>(words, count, RandomPattern<Ops>(pass), 2, fault, stores, report, context);
}

}  // namespace memprobe

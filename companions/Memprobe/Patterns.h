// Patterns.h - what Memprobe writes into its memory: each pattern generates the
// words in order, a line of kLineWords at a time, as vectors of the instruction
// set that the including file is compiled for (VectorOps.h). Every instruction
// set generates the same words.
//
//   RandomPattern<VectorOps> pattern(seed);
//   for (size_t i = 0; i < count; i += kLineWords) store(words + i, pattern.next());
//
// A copy of a pattern goes on from where the original was.
#pragma once

#include "companions/Memprobe/Pass.h"

#include <cstddef>
#include <cstdint>

namespace memprobe {

template <class Ops>
struct Line {
    using V = typename Ops::V;
    static constexpr size_t kVectorWords = sizeof(V) / sizeof(uint64_t);
    static constexpr size_t kParts = kLineWords / kVectorWords;
    V part[kParts];
};

// Each word its own address, or the address inverted: no two words alike, and
// every address bit in both states over two passes.
template <class Ops>
class AddressPattern {
public:
    static constexpr const char* kName = "address";
    AddressPattern(const uint64_t* words, uint64_t invert) : invert_(Ops::set1(invert)) {
        uint64_t first[kLineWords];
        for (size_t k = 0; k < kLineWords; ++k) first[k] = reinterpret_cast<uintptr_t>(words + k);
        address_ = Ops::load(first);
    }

    Line<Ops> next() {
        Line<Ops> line;
        const typename Ops::V step = Ops::set1(sizeof(typename Ops::V));
#pragma GCC unroll 4
        for (auto& part : line.part) {
            part = Ops::exclusiveOr(address_, invert_);
            address_ = Ops::add(address_, step);
        }
        return line;
    }

private:
    typename Ops::V address_;
    typename Ops::V invert_;
};

namespace walking {

constexpr size_t kPeriod = 128;

struct Table {
    uint64_t words[kPeriod + kLineWords];  // one period, and its first line again
};

constexpr Table table() {
    Table t{};
    for (size_t n = 0; n < kPeriod + kLineWords; ++n) {
        const uint64_t one = uint64_t{1} << (n % 64);
        t.words[n] = (n / 64) % 2 ? ~one : one;
    }
    return t;
}

constexpr Table kTable = table();

}  // namespace walking

// A single one among zeros, then a single zero among ones, moving one bit a word:
// word i holds bit (i + shift) mod 64, inverted when (i + shift) / 64 is odd.
template <class Ops>
class WalkingBits {
public:
    static constexpr const char* kName = "walking bits";
    explicit WalkingBits(uint64_t shift) : position_(static_cast<size_t>(shift % walking::kPeriod)) {}

    Line<Ops> next() {
        Line<Ops> line;
#pragma GCC unroll 4
        for (size_t k = 0; k < Line<Ops>::kParts; ++k)
            line.part[k] = Ops::load(&walking::kTable.words[position_ + k * Line<Ops>::kVectorWords]);
        position_ = (position_ + kLineWords) % walking::kPeriod;
        return line;
    }

private:
    size_t position_;
};

// Pseudo-random words: one xorshift128+ generator for each word of a line, side
// by side (independent, so that they run in parallel), seeded from the seed with
// splitmix64.
template <class Ops>
class RandomPattern {
public:
    static constexpr const char* kName = "random";
    explicit RandomPattern(uint64_t seed) {
        uint64_t s0[kLineWords], s1[kLineWords];
        for (size_t k = 0; k < kLineWords; k += 2) {
            s0[k] = splitmix(seed);
            s0[k + 1] = splitmix(seed);
            s1[k] = splitmix(seed);
            s1[k + 1] = splitmix(seed);
        }
        for (size_t k = 0; k < Line<Ops>::kParts; ++k) {
            s0_[k] = Ops::load(s0 + k * Line<Ops>::kVectorWords);
            s1_[k] = Ops::load(s1 + k * Line<Ops>::kVectorWords);
        }
    }

    Line<Ops> next() {
        Line<Ops> line;
#pragma GCC unroll 4
        for (size_t k = 0; k < Line<Ops>::kParts; ++k) {
            typename Ops::V a = s0_[k];
            const typename Ops::V b = s1_[k];
            s0_[k] = b;
            a = Ops::exclusiveOr(a, Ops::template shiftLeft<23>(a));
            s1_[k] = Ops::exclusiveOr(Ops::exclusiveOr(a, b), Ops::exclusiveOr(Ops::template shiftRight<17>(a),
                                                                               Ops::template shiftRight<26>(b)));
            line.part[k] = Ops::add(s1_[k], b);
        }
        return line;
    }

private:
    static uint64_t splitmix(uint64_t& state) {
        uint64_t z = (state += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }

    typename Ops::V s0_[Line<Ops>::kParts], s1_[Line<Ops>::kParts];
};

}  // namespace memprobe

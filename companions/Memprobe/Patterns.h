// Patterns.h - what Memprobe writes into its memory: each pattern generates the
// words in order, a line of kLineWords at a time, as SSE2 vectors (which every
// x86-64 processor and our 32-bit build have).
//
//   RandomPattern pattern(seed);
//   for (size_t i = 0; i < count; i += kLineWords) store(words + i, pattern.next());
//
// A copy of a pattern goes on from where the original was.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

namespace memprobe {

constexpr size_t kLineWords = 8;  // 64 bytes, a cache line

struct Line {
    __m128i part[kLineWords / 2];
};

// Each word its own address, or the address inverted: no two words alike, and
// every address bit in both states over two passes.
class AddressPattern {
public:
    static constexpr const char* kName = "address";
    AddressPattern(const uint64_t* words, uint64_t invert)
        : address_(_mm_set_epi64x(static_cast<long long>(reinterpret_cast<uintptr_t>(words + 1)),
                                  static_cast<long long>(reinterpret_cast<uintptr_t>(words)))),
          invert_(_mm_set1_epi64x(static_cast<long long>(invert))) {}

    Line next() {
        Line line;
#pragma GCC unroll 4
        for (__m128i& part : line.part) {
            part = _mm_xor_si128(address_, invert_);
            address_ = _mm_add_epi64(address_, _mm_set1_epi64x(16));
        }
        return line;
    }

private:
    __m128i address_;
    __m128i invert_;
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
class WalkingBits {
public:
    static constexpr const char* kName = "walking bits";
    explicit WalkingBits(uint64_t shift) : position_(static_cast<size_t>(shift % walking::kPeriod)) {}

    Line next() {
        Line line;
#pragma GCC unroll 4
        for (size_t k = 0; k < kLineWords / 2; ++k)
            line.part[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&walking::kTable.words[position_ + 2 * k]));
        position_ = (position_ + kLineWords) % walking::kPeriod;
        return line;
    }

private:
    size_t position_;
};

// Pseudo-random words: one xorshift128+ generator for each word of a line, side
// by side (independent, so that they run in parallel), seeded from the seed with
// splitmix64.
class RandomPattern {
public:
    static constexpr const char* kName = "random";
    explicit RandomPattern(uint64_t seed) {
        for (size_t k = 0; k < kLineWords / 2; ++k) {
            const uint64_t a0 = splitmix(seed), a1 = splitmix(seed), b0 = splitmix(seed), b1 = splitmix(seed);
            s0_[k] = _mm_set_epi64x(static_cast<long long>(a1), static_cast<long long>(a0));
            s1_[k] = _mm_set_epi64x(static_cast<long long>(b1), static_cast<long long>(b0));
        }
    }

    Line next() {
        Line line;
#pragma GCC unroll 4
        for (size_t k = 0; k < kLineWords / 2; ++k) {
            __m128i a = s0_[k];
            const __m128i b = s1_[k];
            s0_[k] = b;
            a = _mm_xor_si128(a, _mm_slli_epi64(a, 23));
            s1_[k] = _mm_xor_si128(_mm_xor_si128(a, b), _mm_xor_si128(_mm_srli_epi64(a, 17), _mm_srli_epi64(b, 26)));
            line.part[k] = _mm_add_epi64(s1_[k], b);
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

    __m128i s0_[kLineWords / 2], s1_[kLineWords / 2];
};

}  // namespace memprobe

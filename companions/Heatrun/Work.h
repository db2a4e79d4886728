// Work.h - the values of Heatrun's blocks, all known at compile time: the exact
// cycle of each lane, where the chains start, and the integer results.
//
//   BlockResult result = kernel.run(kWork);
//   bool right = result.floatingPointRight && result.integers[0] == kIntegerExpected[0] && ...;
#pragma once

#include "companions/Heatrun/Kernel.h"

namespace heatrun {

namespace work {

// splitmix64: the lanes' pseudo-random bits.
constexpr uint64_t mix(uint64_t z) {
    z += 0x9E3779B97F4A7C15u;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

// `mantissa` / 2^`shift`: exact, the number has as many significant bits as `mantissa`.
constexpr double scaled(uint64_t mantissa, int shift) {
    return static_cast<double>(mantissa) / static_cast<double>(uint64_t{1} << shift);
}

// The rounding error of a * b, through Veltkamp's split (plain operations, so
// that the compiler can evaluate it): zero when the product is exact.
constexpr double productError(double a, double b) {
    constexpr double kSplit = 134217729.0;  // 2^27 + 1
    const double ca = kSplit * a, cb = kSplit * b;
    const double ah = ca - (ca - a), al = a - ah;
    const double bh = cb - (cb - b), bl = b - bh;
    const double p = a * b;
    return ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

// The rounding error of a - b (Knuth's two-sum): zero when the difference is exact.
constexpr double differenceError(double a, double b) {
    const double s = a - b, bb = s - a;
    return (a - (s - bb)) - (b + bb);
}

constexpr BlockSetup makeWork() {
    BlockSetup work{};
    constexpr uint64_t kLow39 = (uint64_t{1} << 39) - 1;
    for (int lane = 0; lane < kLanes; ++lane) {
        const uint64_t base = 4u * static_cast<uint64_t>(lane);
        // x1 in [1.5, 2) and x2 in [1, 1.5) with 41 significant bits, a1 in
        // [0.75, 1) and a2 in [1.5, 2) with 12: the products fit into 53 bits, and
        // each b is the difference of two numbers within a factor of two of each
        // other (exact, Sterbenz). a1 * a2 >= 1.125 makes the cycle repel.
        const double x1 = scaled((uint64_t{3} << 39) | (mix(base) & kLow39), 40);
        const double x2 = scaled((uint64_t{1} << 40) | (mix(base + 1) & kLow39), 40);
        const double a1 = scaled((3u << 10) | (mix(base + 2) & 1023u), 12);
        const double a2 = scaled((3u << 10) | (mix(base + 3) & 1023u), 11);
        Cycle& c = work.cycle;
        c.x1[lane] = x1;
        c.x2[lane] = x2;
        c.a1[lane] = a1;
        c.a2[lane] = a2;
        c.b1[lane] = x2 - x1 * a1;
        c.b2[lane] = x1 - x2 * a2;
        for (int k = 0; k < kChains; ++k) work.starts[k][lane] = k % 2 ? x2 : x1;
    }
    work.seeds[0] = 0x0123456789ABCDEFu;
    work.seeds[1] = 0xFEDCBA9876543210u;
    return work;
}

constexpr bool cycleExact(const Cycle& c) {
    for (int lane = 0; lane < kLanes; ++lane) {
        const double p1 = c.x1[lane] * c.a1[lane], p2 = c.x2[lane] * c.a2[lane];
        if (productError(c.x1[lane], c.a1[lane]) != 0 || productError(c.x2[lane], c.a2[lane]) != 0) return false;
        if (differenceError(c.x2[lane], p1) != 0 || differenceError(c.x1[lane], p2) != 0) return false;
        if (p1 + c.b1[lane] != c.x2[lane] || p2 + c.b2[lane] != c.x1[lane]) return false;
        if (!(c.a1[lane] > 0.5 && c.a1[lane] * c.a2[lane] > 1)) return false;  // a wrong bit stays wrong
    }
    return true;
}

constexpr uint64_t integerAfterBlock(uint64_t seed, uint64_t multiplier) {
    for (uint64_t round = 0; round < kRounds; ++round) seed = integerStep(seed, multiplier);
    return seed;
}

}  // namespace work

constexpr BlockSetup kWork = work::makeWork();
static_assert(work::cycleExact(kWork.cycle), "every multiply-add of the cycle must be exact");

constexpr uint64_t kIntegerExpected[2] = {work::integerAfterBlock(kWork.seeds[0], kIntegerMultipliers[0]),
                                          work::integerAfterBlock(kWork.seeds[1], kIntegerMultipliers[1])};

}  // namespace heatrun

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

// The rounding error of a + b (Knuth's two-sum): zero when the sum is exact.
constexpr double sumError(double a, double b) {
    const double s = a + b, bb = s - a;
    return (a - (s - bb)) + (b - bb);
}

constexpr BlockSetup makeWork() {
    BlockSetup work{};
    constexpr uint64_t kLow22 = (uint64_t{1} << 22) - 1;
    for (int lane = 0; lane < kLanes; ++lane) {
        // x1 in [1.5, 2) with 24 significant bits, x2 = -1 - x1 in (-3, -2.5] with
        // 25: their squares fit into 53 bits, and so does b = -(1 + x1 + x1 * x1),
        // so every value of the cycle is exact (checked below). A slope 2 * x of at
        // least 3 at either point turns an error of one unit in the last place into
        // more than one of the next point, so that no rounding swallows it.
        const double x1 = scaled((uint64_t{3} << 22) | (mix(static_cast<uint64_t>(lane)) & kLow22), 23);
        const double x2 = -1 - x1;
        Cycle& c = work.cycle;
        c.x1[lane] = x1;
        c.x2[lane] = x2;
        c.b[lane] = -(1 + x1 + x1 * x1);
        for (int k = 0; k < kChains; ++k) work.starts[k][lane] = k % 2 ? x2 : x1;
    }
    work.seeds[0] = 0x0123456789ABCDEFu;
    work.seeds[1] = 0xFEDCBA9876543210u;
    return work;
}

constexpr bool cycleExact(const Cycle& c) {
    for (int lane = 0; lane < kLanes; ++lane) {
        const double x1 = c.x1[lane], x2 = c.x2[lane], b = c.b[lane];
        if (productError(x1, x1) != 0 || productError(x2, x2) != 0) return false;
        if (sumError(-1, -x1) != 0 || x2 != -1 - x1) return false;
        if (sumError(1, x1) != 0 || sumError(1 + x1, x1 * x1) != 0 || b != -(1 + x1 + x1 * x1)) return false;
        if (sumError(x1 * x1, b) != 0 || x1 * x1 + b != x2) return false;
        if (sumError(x2 * x2, b) != 0 || x2 * x2 + b != x1) return false;
        if (!(2 * x1 >= 3 && 2 * x2 <= -3)) return false;  // a wrong bit stays wrong
    }
    return true;
}

constexpr uint64_t integerAfterBlock(uint64_t seed, uint64_t multiplier) {
    for (uint64_t step = 0; step < kRounds / kRoundsPerStep; ++step) seed = integerStep(seed, multiplier);
    return seed;
}

}  // namespace work

constexpr BlockSetup kWork = work::makeWork();
static_assert(work::cycleExact(kWork.cycle), "every multiply-add of the cycle must be exact");

constexpr uint64_t kIntegerExpected[2] = {work::integerAfterBlock(kWork.seeds[0], kIntegerMultipliers[0]),
                                          work::integerAfterBlock(kWork.seeds[1], kIntegerMultipliers[1])};

}  // namespace heatrun

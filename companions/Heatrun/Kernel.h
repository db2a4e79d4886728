// Kernel.h - one block of Heatrun's verified work, in one version per instruction set.
//
//   BlockResult result = runBlockAvx2(input);  // or the version the processor has (Isa.h)
//   if (!result.floatingPointRight || result.integers[0] != expected[0]) ...;  // the processor erred
//
// The floating-point work runs kChains independent chains of vectors through a
// cycle of two multiply-adds per lane, x1 -> x2 -> x1, that is exact: the
// products have at most 53 significant bits and the sums are exact, so after any
// number of rounds every chain holds x1 or x2 again, bit for bit. The cycle
// repels (the two multipliers' product is above 1), so a wrong bit never heals:
// it grows until the check at the end of the block sees it. Beside it run two
// chains of integer steps whose results after kRounds are known at compile time.
#pragma once

#include <cstdint>

namespace heatrun {

constexpr int kLanes = 8;               // doubles in the widest vector (AVX-512)
constexpr int kChains = 12;             // independent accumulators: latency times ports, with room
constexpr uint64_t kRounds = 1u << 16;  // rounds per block: about a millisecond

// One lane's cycle: fma(x1, a1, b1) == x2 and fma(x2, a2, b2) == x1 exactly.
struct Cycle {
    double x1[kLanes], x2[kLanes], a1[kLanes], b1[kLanes], a2[kLanes], b2[kLanes];
};

struct BlockSetup {
    Cycle cycle;
    // Where each chain starts: x1 for the even ones, x2 for the odd ones, unless a
    // fault is injected. One row per chain, so that the compiler cannot see that
    // chains of equal values could be merged.
    double starts[kChains][kLanes];
    uint64_t seeds[2];  // where the integer chains start
};

struct BlockResult {
    bool floatingPointRight;  // every chain ended where the cycle says
    uint64_t integers[2];     // the integer chains after kRounds steps
};

// REQUIRES: the processor supports the function's instruction set.
BlockResult runBlockAvx512(const BlockSetup& input);
BlockResult runBlockAvx2(const BlockSetup& input);
BlockResult runBlockSse2(const BlockSetup& input);

// One integer step: a multiply, an add, a shift and an exclusive or. Internal
// linkage, so that each instruction-set file compiles its own copy.
static constexpr uint64_t integerStep(uint64_t s, uint64_t multiplier) {
    s = s * multiplier + 0x632BE59BD9B4E019u;
    return s ^ (s >> 29);
}

constexpr uint64_t kIntegerMultipliers[2] = {0x2545F4914F6CDD1Du, 0x9E3779B97F4A7C15u};

}  // namespace heatrun

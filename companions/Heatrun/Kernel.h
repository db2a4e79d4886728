// Kernel.h - one block of Heatrun's verified work, in one version per instruction set.
//
//   BlockResult result = runBlockAvx2(input);  // or the version the processor has (Isa.h)
//   if (!result.floatingPointRight || result.integers[0] != expected[0]) ...;  // the processor erred
//
// The floating-point work runs kChains independent chains of vectors through the
// map x -> x * x + b, lane by lane, each with a multiply-add whose other operand
// comes from memory: the vector registers hold nothing but the chains, so that
// the eight of 32-bit code hold eight. Each lane's b has a cycle of two points,
// x1 -> x2 -> x1, that is exact: x1 + x2 == -1 and b == -(1 + x1 + x1 * x1), so
// that x1 * x1 + b == x2 and x2 * x2 + b == x1 in exact arithmetic, and a fused
// multiply-add rounds an exact result to itself. After any number of rounds (a
// round: two steps of the map) every chain holds x1 or x2 again, bit for bit. The
// cycle repels (the map's slope 2 * x is at least 3 in size at both points, b is
// below -2), so a wrong bit never heals: it grows, the chain runs off to infinity,
// and the check at the end of the block sees it. Beside it run two chains of
// integer steps whose results after the block are known at compile time.
#pragma once

#include <cstdint>

namespace heatrun {

constexpr int kLanes = 8;  // doubles in the widest vector (AVX-512)
// Independent chains: the vector registers of 32-bit code, and twice as many as
// there are multiply-adds in flight on any processor (latency times ports) in 64-bit code.
constexpr int kNarrowChains = 8;
constexpr int kChains = sizeof(void*) == 4 ? kNarrowChains : 16;
constexpr uint64_t kRounds = 1u << 16;  // rounds per block: under a millisecond
constexpr uint64_t kRoundsPerStep = 4;  // an integer step on each integer chain every fourth round

// One lane's cycle: fma(x1, x1, b) == x2 and fma(x2, x2, b) == x1 exactly.
struct alignas(64) Cycle {
    double x1[kLanes], x2[kLanes], b[kLanes];
};

struct alignas(64) BlockSetup {
    Cycle cycle;
    // Where each chain starts: x1 for the even ones, x2 for the odd ones, unless a
    // fault is injected. One row per chain, so that the compiler cannot see that
    // chains of equal values could be merged.
    double starts[kChains][kLanes];
    uint64_t seeds[2];  // where the integer chains start
};

struct BlockResult {
    bool floatingPointRight;  // every chain ended where the cycle says
    uint64_t integers[2];     // the integer chains after kRounds / kRoundsPerStep steps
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

// Block.h - the body of one block of Heatrun's work, for the vector operations of
// one instruction set (VectorOps.h); each Kernel*.cpp instantiates it once.
#pragma once

#include "companions/Heatrun/Kernel.h"

namespace heatrun {

// Runs the first `Chains` chains of `input` (at most kChains).
template <class Ops, int Chains = kChains>
BlockResult runBlock(const BlockSetup& input) {
    static_assert(Chains <= kChains && Chains % 2 == 0, "the chains come in pairs of x1 and x2");
    using V = typename Ops::V;
    // Every loop over the chains is unrolled, so that the chains live in registers.
    V chains[Chains];
#pragma GCC unroll 16
    for (int k = 0; k < Chains; ++k) chains[k] = Ops::load(input.starts[k]);
    uint64_t s0 = input.seeds[0], s1 = input.seeds[1];

    // The address of b, hidden from the compiler before each multiply-add: it reads
    // b from memory there instead of keeping it in a register of its own.
    const double* b = input.cycle.b;
    for (uint64_t round = 0; round < kRounds; round += kRoundsPerStep) {
#pragma GCC unroll 64
        for (int step = 0; step < 2 * static_cast<int>(kRoundsPerStep); ++step) {
#pragma GCC unroll 16
            for (int k = 0; k < Chains; ++k) {
                __asm__("" : "+r"(b));
                chains[k] = Ops::fma(chains[k], chains[k], Ops::load(b));
            }
        }
        s0 = integerStep(s0, kIntegerMultipliers[0]);
        s1 = integerStep(s1, kIntegerMultipliers[1]);
    }

    const V x1 = Ops::load(input.cycle.x1), x2 = Ops::load(input.cycle.x2);
    bool right = true;
#pragma GCC unroll 16
    for (int k = 0; k < Chains; k += 2) right = right && Ops::equal(chains[k], x1) && Ops::equal(chains[k + 1], x2);
    return {right, {s0, s1}};
}

}  // namespace heatrun

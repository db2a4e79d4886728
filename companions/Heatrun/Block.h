// Block.h - the body of one block of Heatrun's work, for the vector operations of
// one instruction set (VectorOps.h); each Kernel*.cpp instantiates it once.
#pragma once

#include "companions/Heatrun/Kernel.h"

namespace heatrun {

template <class Ops>
BlockResult runBlock(const BlockSetup& input) {
    using V = typename Ops::V;
    const Cycle& cycle = input.cycle;
    const V a1 = Ops::load(cycle.a1), b1 = Ops::load(cycle.b1);
    const V a2 = Ops::load(cycle.a2), b2 = Ops::load(cycle.b2);
    // Every loop over the chains is unrolled, so that the chains live in registers.
    V chains[kChains];
#pragma GCC unroll 16
    for (int k = 0; k < kChains; ++k) chains[k] = Ops::load(input.starts[k]);
    uint64_t s0 = input.seeds[0], s1 = input.seeds[1];

    // Even chains go x1 -> x2 -> x1, odd ones x2 -> x1 -> x2.
    for (uint64_t round = 0; round < kRounds; ++round) {
#pragma GCC unroll 16
        for (int k = 0; k < kChains; k += 2) {
            chains[k] = Ops::fma(chains[k], a1, b1);
            chains[k + 1] = Ops::fma(chains[k + 1], a2, b2);
        }
#pragma GCC unroll 16
        for (int k = 0; k < kChains; k += 2) {
            chains[k] = Ops::fma(chains[k], a2, b2);
            chains[k + 1] = Ops::fma(chains[k + 1], a1, b1);
        }
        s0 = integerStep(s0, kIntegerMultipliers[0]);
        s1 = integerStep(s1, kIntegerMultipliers[1]);
    }

    const V x1 = Ops::load(cycle.x1), x2 = Ops::load(cycle.x2);
    bool right = true;
#pragma GCC unroll 16
    for (int k = 0; k < kChains; k += 2) right = right && Ops::equal(chains[k], x1) && Ops::equal(chains[k + 1], x2);
    return {right, {s0, s1}};
}

}  // namespace heatrun

// PeakKernel.h - the processor's multiply-add peak for one instruction set:
// kPeakChains independent chains of x = x * a + b in its widest vectors
// (companions/Heatrun/VectorOps.h) and nothing else; one version per
// instruction set, each in a file built for it.
#pragma once

#include <cstdint>

namespace bench {

constexpr int kPeakChains = 14;  // with a and b, the 16 vector registers of AVX2 and SSE2
constexpr uint64_t kPeakRounds = 1u << 16;

struct alignas(64) PeakSetup {
    double starts[kPeakChains][8];
    double a[8], b[8];
    bool equal;  // whether the chains ended equal, a use of their values that keeps the work
};

// Runs kPeakRounds rounds; returns the floating-point operations done.
// REQUIRES: the processor supports the function's instruction set.
double peakAvx512(PeakSetup& setup);
double peakAvx2(PeakSetup& setup);
double peakSse2(PeakSetup& setup);

template <class Ops>
double peakBlock(PeakSetup& setup) {
    using V = typename Ops::V;
    const V a = Ops::load(setup.a), b = Ops::load(setup.b);
    V chains[kPeakChains];
#pragma GCC unroll 16
    for (int k = 0; k < kPeakChains; ++k) chains[k] = Ops::load(setup.starts[k]);
    for (uint64_t round = 0; round < kPeakRounds; ++round) {
#pragma GCC unroll 16
        for (int k = 0; k < kPeakChains; ++k) chains[k] = Ops::fma(chains[k], a, b);
    }
    bool equal = true;
#pragma GCC unroll 16
    for (int k = 1; k < kPeakChains; ++k) equal = equal && Ops::equal(chains[0], chains[k]);
    setup.equal = equal;
    return static_cast<double>(kPeakRounds) * kPeakChains * Ops::kLanes * 2;
}

}  // namespace bench

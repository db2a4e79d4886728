// Isa.cpp - choosing the instruction set with cpuid and xgetbv.
#include "companions/Heatrun/Isa.h"

#include <cpuid.h>

namespace heatrun {

namespace {

// The state components that the system saves on a context switch (XCR0).
uint64_t savedStates() {
    uint32_t low = 0, high = 0;
    __asm__ __volatile__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (uint64_t{high} << 32) | low;
}

constexpr uint64_t kYmmStates = 0x6;   // SSE and AVX state
constexpr uint64_t kZmmStates = 0xE6;  // and the opmask, upper ZMM halves and ZMM16-31

}  // namespace

IsaKernel widestKernel() {
    const IsaKernel sse2{"sse2", 2, runBlockSse2};
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return sse2;
    const bool fma = ecx & bit_FMA;
    if (!(ecx & bit_OSXSAVE) || !(ecx & bit_AVX)) return sse2;
    const uint64_t states = savedStates();
    if ((states & kYmmStates) != kYmmStates) return sse2;
    if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return sse2;
    if ((ebx & bit_AVX512F) && (states & kZmmStates) == kZmmStates) return {"avx512", 8, runBlockAvx512};
    if ((ebx & bit_AVX2) && fma) return {"avx2", 4, runBlockAvx2};
    return sse2;
}

}  // namespace heatrun

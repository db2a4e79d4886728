// Pass.cpp - choosing the instruction set of Memprobe's pass.
#include "companions/Memprobe/Pass.h"

namespace memprobe {

PassKernel widestPass() {
    // The compiler's own check reads cpuid and, through xgetbv, which vector states
    // the system saves.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f")) return {"avx512", passAvx512};
    if (__builtin_cpu_supports("avx2")) return {"avx2", passAvx2};
    return {"sse2", passSse2};
}

}  // namespace memprobe

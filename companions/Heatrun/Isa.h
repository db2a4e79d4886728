// Isa.h - the widest instruction set of this processor that the system supports,
// and Heatrun's block for it.
//
//   const IsaKernel kernel = widestKernel();
//   BlockResult result = kernel.run(input);  // kernel.lanes doubles per vector
#pragma once

#include "companions/Heatrun/Kernel.h"

namespace heatrun {

struct IsaKernel {
    const char* name;  // "avx512", "avx2" or "sse2"
    int lanes;         // doubles per vector
    BlockResult (*run)(const BlockSetup&);
};

// AVX-512 when the processor has AVX512F and the system saves the ZMM state;
// else AVX2 with FMA when it has both and the system saves the YMM state; else SSE2.
IsaKernel widestKernel();

}  // namespace heatrun

// KernelAvx512.cpp - Heatrun's block for AVX-512 (built with -mavx512f).
#include "companions/Heatrun/Block.h"
#include "companions/Heatrun/VectorOps.h"

namespace heatrun {

BlockResult runBlockAvx512(const BlockSetup& input) {
    return runBlock<VectorOps>(input);
}

}  // namespace heatrun

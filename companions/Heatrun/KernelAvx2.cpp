// KernelAvx2.cpp - Heatrun's block for AVX2 with FMA (built with -mavx2 -mfma).
#include "companions/Heatrun/Block.h"
#include "companions/Heatrun/VectorOps.h"

namespace heatrun {

BlockResult runBlockAvx2(const BlockSetup& input) {
    return runBlock<VectorOps>(input);
}

}  // namespace heatrun

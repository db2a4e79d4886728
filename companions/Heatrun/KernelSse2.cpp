// KernelSse2.cpp - Heatrun's block for SSE2 (built with the build's own flags).
#include "companions/Heatrun/Block.h"
#include "companions/Heatrun/VectorOps.h"

namespace heatrun {

BlockResult runBlockSse2(const BlockSetup& input) {
    return runBlock<VectorOps>(input);
}

}  // namespace heatrun

// NarrowAvx2.cpp - Heatrun's block in eight vector registers (built with -mavx2 -mfma).
#include "NarrowKernel.h"

#include <companions/Heatrun/Block.h>
#include <companions/Heatrun/VectorOps.h>

namespace bench {

heatrun::BlockResult narrowAvx2(const heatrun::BlockSetup& input) {
    return heatrun::runBlock<VectorOps, heatrun::kNarrowChains>(input);
}

}  // namespace bench

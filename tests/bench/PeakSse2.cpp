// PeakSse2.cpp - the multiply-add peak for SSE2 (built with the build's own flags).
#include "PeakKernel.h"

#include <companions/Heatrun/VectorOps.h>

namespace bench {

double peakSse2(PeakSetup& setup) {
    return peakBlock<VectorOps>(setup);
}

}  // namespace bench

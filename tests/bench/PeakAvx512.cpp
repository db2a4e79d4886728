// PeakAvx512.cpp - the multiply-add peak for AVX-512 (built with -mavx512f).
#include "PeakKernel.h"

#include <companions/Heatrun/VectorOps.h>

namespace bench {

double peakAvx512(PeakSetup& setup) {
    return peakBlock<VectorOps>(setup);
}

}  // namespace bench

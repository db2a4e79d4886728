// PeakAvx2.cpp - the multiply-add peak for AVX2 with FMA (built with -mavx2 -mfma).
#include "PeakKernel.h"

#include <companions/Heatrun/VectorOps.h>

namespace bench {

double peakAvx2(PeakSetup& setup) {
    return peakBlock<VectorOps>(setup);
}

}  // namespace bench

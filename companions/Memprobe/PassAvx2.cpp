// PassAvx2.cpp - Memprobe's pass for AVX2 (built with -mavx2).
#include "companions/Memprobe/PassBody.h"
#include "companions/Memprobe/VectorOps.h"

namespace memprobe {

void passAvx2(uint64_t* words, size_t count, uint64_t pass, const Fault* fault, Stores stores, Report report,
              void* context) {
    testPass<VectorOps>(words, count, pass, fault, stores, report, context);
}

}  // namespace memprobe

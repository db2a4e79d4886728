// PassAvx512.cpp - Memprobe's pass for AVX-512 (built with -mavx512f).
#include "companions/Memprobe/PassBody.h"
#include "companions/Memprobe/VectorOps.h"

namespace memprobe {

void passAvx512(uint64_t* words, size_t count, uint64_t pass, const Fault* fault, Stores stores, Report report,
                void* context) {
    testPass<VectorOps>(words, count, pass, fault, stores, report, context);
}

}  // namespace memprobe

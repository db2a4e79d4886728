// PassSse2.cpp - Memprobe's pass for SSE2 (built with the build's own flags).
#include "companions/Memprobe/PassBody.h"
#include "companions/Memprobe/VectorOps.h"

namespace memprobe {

void passSse2(uint64_t* words, size_t count, uint64_t pass, const Fault* fault, Stores stores, Report report,
              void* context) {
    testPass<VectorOps>(words, count, pass, fault, stores, report, context);
}

}  // namespace memprobe

// PlainAvx2.cpp - the plain write-then-verify loop (built with -mavx2).
#include "PlainLoop.h"

#include <companions/Memprobe/VectorOps.h>

namespace bench {

bool plainLoopAvx2(uint64_t* words, size_t count, uint64_t value, bool stream) {
    return plainLoop<VectorOps>(words, count, value, stream);
}

}  // namespace bench

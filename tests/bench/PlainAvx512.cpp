// PlainAvx512.cpp - the plain write-then-verify loop (built with -mavx512f).
#include "PlainLoop.h"

#include <companions/Memprobe/VectorOps.h>

namespace bench {

bool plainLoopAvx512(uint64_t* words, size_t count, uint64_t value, bool stream) {
    return plainLoop<VectorOps>(words, count, value, stream);
}

}  // namespace bench

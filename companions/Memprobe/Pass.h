// Pass.h - one pass of Memprobe's test over its memory, in one version per
// instruction set, and the widest one that this processor runs.
//
//   const memprobe::PassKernel kernel = memprobe::widestPass();
//   kernel.run(words, count, pass, nullptr, Stores::nonTemporal, report, &context);
//
// A pass writes and then verifies each of kPatterns patterns in turn
// (Patterns.h): every word its own address (inverted in odd passes), walking
// bits, and pseudo-random words from the pass's seed. It writes in the widest
// vectors, with non-temporal stores (the words go to memory without their lines
// being read first, and the verification reads them back from memory) or ordinary
// ones (faster on some machines). Each word read back wrong is reported, at most
// kLinesPerPattern for a pattern in one pass.
#pragma once

#include <cstddef>
#include <cstdint>

namespace memprobe {

constexpr size_t kLineWords = 8;  // 64 bytes, a cache line
constexpr int kPatterns = 3;
constexpr int kLinesPerPattern = 8;

struct WrongWord {
    const uint64_t* word;
    const char* pattern;  // "address", "walking bits" or "random"
    uint64_t wrote, read;
};

using Report = void (*)(void* context, const WrongWord& wrong);

enum class Stores { nonTemporal, ordinary };

// For tests: `bits` flipped in words[word] once pattern number `pattern` (0 to
// kPatterns - 1, in the order above) is written, before it is verified.
struct Fault {
    int pattern;
    size_t word;
    uint64_t bits;
};

// REQUIRES: `words` aligned to 64 bytes, `count` a multiple of kLineWords; the processor
// supports the function's instruction set.
using PassFunction = void (*)(uint64_t* words, size_t count, uint64_t pass, const Fault* fault, Stores stores,
                              Report report, void* context);
void passAvx512(uint64_t* words, size_t count, uint64_t pass, const Fault* fault, Stores stores, Report report,
                void* context);
void passAvx2(uint64_t* words, size_t count, uint64_t pass, const Fault* fault, Stores stores, Report report,
              void* context);
void passSse2(uint64_t* words, size_t count, uint64_t pass, const Fault* fault, Stores stores, Report report,
              void* context);

struct PassKernel {
    const char* name;  // "avx512", "avx2" or "sse2"
    PassFunction run;
};

// AVX-512 when the processor has AVX512F and the system saves the ZMM state; else
// AVX2 when it has AVX2 and the system saves the YMM state; else SSE2.
PassKernel widestPass();

}  // namespace memprobe

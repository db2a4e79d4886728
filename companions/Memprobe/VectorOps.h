// VectorOps.h - the integer vector operations of the instruction set that the
// including file is compiled for: AVX-512 (-mavx512f), AVX2 (-mavx2), or else
// SSE2 (every x86-64 processor, and the 32-bit build's floor). Each writes memory
// with non-temporal stores, which go to memory without reading the lines first
// and leave no copy in the caches, so that the reads after them come from memory.
//
//   VectorOps::stream(words, VectorOps::set1(value));  // kWords words at words, aligned
//   VectorOps::fence();                                 // the streamed words in memory first
//   differ = VectorOps::orDifference(differ, VectorOps::read(words), expected);
//   if (!VectorOps::zero(differ)) ...;
//
// Only for the files that hold one instruction set's code. The type lives in an
// anonymous namespace, so that each such file has its own and no code built for a
// wider instruction set is shared with a file that runs on a narrower one.
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace {

#if defined(__AVX512F__)
struct VectorOps {
    using V = __m512i;
    static constexpr const char* kName = "avx512";
    static V load(const uint64_t* p) { return _mm512_loadu_si512(p); }
    static V read(const uint64_t* p) { return _mm512_load_si512(p); }
    static void store(uint64_t* p, V v) { _mm512_storeu_si512(p, v); }
    static void stream(uint64_t* p, V v) { _mm512_stream_si512(reinterpret_cast<__m512i*>(p), v); }
    static void fence() { _mm_sfence(); }  // the streamed words are in memory before later accesses
    static V set1(uint64_t w) { return _mm512_set1_epi64(static_cast<long long>(w)); }
    static V zeros() { return _mm512_setzero_si512(); }
    static V add(V a, V b) { return _mm512_add_epi64(a, b); }
    static V exclusiveOr(V a, V b) { return _mm512_xor_si512(a, b); }
    template <int N>
    static V shiftLeft(V a) {
        return _mm512_maskz_slli_epi64(0xFF, a, N);  // the unmasked form draws a false warning from GCC 12
    }
    template <int N>
    static V shiftRight(V a) {
        return _mm512_maskz_srli_epi64(0xFF, a, N);
    }
    static V orDifference(V differ, V a, V b) { return _mm512_ternarylogic_epi64(differ, a, b, 0xF6); }
    static bool zero(V v) { return _mm512_test_epi64_mask(v, v) == 0; }
};
#elif defined(__AVX2__)
struct VectorOps {
    using V = __m256i;
    static constexpr const char* kName = "avx2";
    static V load(const uint64_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static V read(const uint64_t* p) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(p)); }
    static void store(uint64_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    static void stream(uint64_t* p, V v) { _mm256_stream_si256(reinterpret_cast<__m256i*>(p), v); }
    static void fence() { _mm_sfence(); }  // the streamed words are in memory before later accesses
    static V set1(uint64_t w) { return _mm256_set1_epi64x(static_cast<long long>(w)); }
    static V zeros() { return _mm256_setzero_si256(); }
    static V add(V a, V b) { return _mm256_add_epi64(a, b); }
    static V exclusiveOr(V a, V b) { return _mm256_xor_si256(a, b); }
    template <int N>
    static V shiftLeft(V a) {
        return _mm256_slli_epi64(a, N);
    }
    template <int N>
    static V shiftRight(V a) {
        return _mm256_srli_epi64(a, N);
    }
    static V orDifference(V differ, V a, V b) { return _mm256_or_si256(differ, _mm256_xor_si256(a, b)); }
    static bool zero(V v) { return _mm256_testz_si256(v, v) != 0; }
};
#else
struct VectorOps {
    using V = __m128i;
    static constexpr const char* kName = "sse2";
    static V load(const uint64_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static V read(const uint64_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }
    static void store(uint64_t* p, V v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    static void stream(uint64_t* p, V v) { _mm_stream_si128(reinterpret_cast<__m128i*>(p), v); }
    static void fence() { _mm_sfence(); }  // the streamed words are in memory before later accesses
    static V set1(uint64_t w) { return _mm_set1_epi64x(static_cast<long long>(w)); }
    static V zeros() { return _mm_setzero_si128(); }
    static V add(V a, V b) { return _mm_add_epi64(a, b); }
    static V exclusiveOr(V a, V b) { return _mm_xor_si128(a, b); }
    template <int N>
    static V shiftLeft(V a) {
        return _mm_slli_epi64(a, N);
    }
    template <int N>
    static V shiftRight(V a) {
        return _mm_srli_epi64(a, N);
    }
    static V orDifference(V differ, V a, V b) { return _mm_or_si128(differ, _mm_xor_si128(a, b)); }
    static bool zero(V v) { return _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())) == 0xFFFF; }
};
#endif

constexpr size_t kVectorWords = sizeof(VectorOps::V) / sizeof(uint64_t);

}  // namespace

// VectorOps.h - the vector operations of the instruction set that the including
// file is compiled for: AVX-512 (-mavx512f), AVX2 with FMA (-mavx2 -mfma), or
// else SSE2 (every x86-64 processor, and the 32-bit build's floor), where a
// multiply-add is a multiply and an add.
//
//   VectorOps::V x = VectorOps::load(values);       // values aligned to the vector
//   x = VectorOps::fma(x, a, b);                     // x * a + b, lane by lane
//   if (!VectorOps::equal(x, expected)) ...;
//
// Only for the files that hold one instruction set's kernels. The type lives in
// an anonymous namespace, so that each such file has its own and no code built
// for a wider instruction set is shared with a file that runs on a narrower one.
#pragma once

#include <immintrin.h>

namespace {

#if defined(__AVX512F__)
struct VectorOps {
    using V = __m512d;
    static constexpr int kLanes = 8;
    static V load(const double* p) { return _mm512_loadu_pd(p); }
    static V fma(V a, V b, V c) { return _mm512_fmadd_pd(a, b, c); }
    static bool equal(V a, V b) { return _mm512_cmpneq_pd_mask(a, b) == 0; }
};
#elif defined(__AVX2__) && defined(__FMA__)
struct VectorOps {
    using V = __m256d;
    static constexpr int kLanes = 4;
    static V load(const double* p) { return _mm256_loadu_pd(p); }
    static V fma(V a, V b, V c) { return _mm256_fmadd_pd(a, b, c); }
    static bool equal(V a, V b) { return _mm256_movemask_pd(_mm256_cmp_pd(a, b, _CMP_NEQ_UQ)) == 0; }
};
#else
struct VectorOps {
    using V = __m128d;
    static constexpr int kLanes = 2;
    static V load(const double* p) { return _mm_load_pd(p); }  // so that it is an operand of the add
    static V fma(V a, V b, V c) { return _mm_add_pd(_mm_mul_pd(a, b), c); }
    static bool equal(V a, V b) { return _mm_movemask_pd(_mm_cmpneq_pd(a, b)) == 0; }
};
#endif

}  // namespace

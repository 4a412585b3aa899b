// The 32-byte vectors of AVX2, as the scan's algorithms use them. Only the
// files compiled for AVX2 include it.
#pragma once

#include <immintrin.h>

#include <cstdint>

namespace vyk {
namespace {

struct Vec {
    using T = __m256i;
    static constexpr int WIDTH = 32;
    static T load(const unsigned char* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static void store(unsigned char* p, T v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    static T set1(int c) { return _mm256_set1_epi8(static_cast<char>(c)); }
    static T eq(T a, T b) { return _mm256_cmpeq_epi8(a, b); }
    static T or_(T a, T b) { return _mm256_or_si256(a, b); }
    static T and_(T a, T b) { return _mm256_and_si256(a, b); }
    static T and_not(T a, T b) { return _mm256_andnot_si256(a, b); }
    static T min(T a, T b) { return _mm256_min_epu8(a, b); }
    static T sub(T a, T b) { return _mm256_sub_epi8(a, b); }
    static T zero() { return _mm256_setzero_si256(); }
    // acc plus the sums of each 8 bytes of b, in its four 64-bit lanes.
    static T add_sums(T acc, T b) { return _mm256_add_epi64(acc, _mm256_sad_epu8(b, zero())); }
    // All ones in the bytes up to c (a saturating subtraction leaves 0).
    static T at_most(T v, int c) { return eq(_mm256_subs_epu8(v, set1(c)), zero()); }
    // All ones in the first k bytes.
    static T first(int k) {
        return _mm256_cmpgt_epi8(set1(k), _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                                           17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31));
    }
    static std::uint64_t bits(T m) { return static_cast<std::uint32_t>(_mm256_movemask_epi8(m)); }
};

}  // namespace
}  // namespace vyk

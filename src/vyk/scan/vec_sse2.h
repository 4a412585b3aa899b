// The 16-byte vectors of SSE2, the x86-64 baseline, as the scan's algorithms
// use them. Only the file that builds the scan for SSE2 includes it.
#pragma once

#include <emmintrin.h>

#include <cstdint>

namespace vyk {
namespace {

struct Vec {
    using T = __m128i;
    static constexpr int WIDTH = 16;
    static T load(const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void store(unsigned char* p, T v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    static T set1(int c) { return _mm_set1_epi8(static_cast<char>(c)); }
    static T eq(T a, T b) { return _mm_cmpeq_epi8(a, b); }
    static T or_(T a, T b) { return _mm_or_si128(a, b); }
    static T and_(T a, T b) { return _mm_and_si128(a, b); }
    static T and_not(T a, T b) { return _mm_andnot_si128(a, b); }
    static T min(T a, T b) { return _mm_min_epu8(a, b); }
    static T sub(T a, T b) { return _mm_sub_epi8(a, b); }
    static T zero() { return _mm_setzero_si128(); }
    // acc plus the sums of each 8 bytes of b, in its 64-bit lanes.
    static T add_sums(T acc, T b) { return _mm_add_epi64(acc, _mm_sad_epu8(b, zero())); }
    // All ones in the bytes up to c (a saturating subtraction leaves 0).
    static T at_most(T v, int c) { return eq(_mm_subs_epu8(v, set1(c)), zero()); }
    // All ones in the first k bytes.
    static T first(int k) {
        return _mm_cmpgt_epi8(set1(k), _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
    }
    static std::uint64_t bits(T m) { return static_cast<unsigned>(_mm_movemask_epi8(m)); }
};

}  // namespace
}  // namespace vyk

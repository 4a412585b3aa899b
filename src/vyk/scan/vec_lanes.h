// The vectors of SSE2 (16 bytes) or, in a file compiled for AVX2, of AVX2
// (32 bytes), as the scan's algorithms use them: a compare gives a vector
// whose bytes are all ones where it holds. The two sets differ only in the
// prefix and width of their intrinsics.
#pragma once

#include <immintrin.h>

#include <cstdint>

#if defined(__AVX2__)
#define VYK_LANES(op) _mm256_##op
#define VYK_LANES_SI(op) _mm256_##op##_si256
#else
#define VYK_LANES(op) _mm_##op
#define VYK_LANES_SI(op) _mm_##op##_si128
#endif

namespace vyk::scan {
namespace {

struct LaneVec {
#if defined(__AVX2__)
    using T = __m256i;
#else
    using T = __m128i;
#endif
    using M = T;  // the bytes a compare holds in, all ones
    static constexpr int WIDTH = sizeof(T);

    static T load(const unsigned char* p) { return VYK_LANES_SI(loadu)(reinterpret_cast<const T*>(p)); }
    static void store(unsigned char* p, T v) { VYK_LANES_SI(storeu)(reinterpret_cast<T*>(p), v); }
    static T set1(int c) { return VYK_LANES(set1_epi8)(static_cast<char>(c)); }
    static T zero() { return VYK_LANES_SI(setzero)(); }
    static T or_(T a, T b) { return VYK_LANES_SI(or)(a, b); }
    static T and_(T a, T b) { return VYK_LANES_SI(and)(a, b); }
    static T and_not(T a, T b) { return VYK_LANES_SI(andnot)(a, b); }
    static T min(T a, T b) { return VYK_LANES(min_epu8)(a, b); }
    static T sub(T a, T b) { return VYK_LANES(sub_epi8)(a, b); }
    static M eq(T a, T b) { return VYK_LANES(cmpeq_epi8)(a, b); }
    // The bytes up to c (a saturating subtraction leaves 0).
    static M at_most(T v, int c) { return eq(VYK_LANES(subs_epu8)(v, set1(c)), zero()); }
    // The first k bytes.
    static M first(int k) {
        static constexpr unsigned char INDEX[32] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                    11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                                    22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
        return VYK_LANES(cmpgt_epi8)(set1(k), load(INDEX));
    }
    static M none() { return zero(); }
    static M all_if(bool b) { return set1(b ? 0xFF : 0); }
    // v with the bytes of m made 255.
    static T with_ones(T v, M m) { return or_(v, m); }
    // acc plus one in the bytes of m.
    static T count(T acc, M m) { return sub(acc, m); }
    // acc plus the sums of each 8 bytes of b, in its 64-bit lanes.
    static T add_sums(T acc, T b) { return VYK_LANES(add_epi64)(acc, VYK_LANES(sad_epu8)(b, zero())); }
    // Bit k for byte k of m.
    static std::uint64_t bits(M m) { return static_cast<std::uint32_t>(VYK_LANES(movemask_epi8)(m)); }
};

}  // namespace
}  // namespace vyk::scan

#undef VYK_LANES
#undef VYK_LANES_SI

// The 64-byte vectors of AVX-512 as the scan's algorithms use them: a
// compare gives its bit mask at once, and loads and adds may take a mask.
// Only the file compiled for AVX-512 includes it.
#pragma once

#include <immintrin.h>

#include <cstdint>

namespace vyk::scan {
namespace {

struct MaskVec {
    using T = __m512i;
    using M = __mmask64;  // bit k for byte k
    static constexpr int WIDTH = 64;

    static T load(const unsigned char* p) { return _mm512_loadu_si512(p); }
    // The bytes of m from p, zeros elsewhere; nothing outside m is read.
    static T load_masked(M m, const unsigned char* p) { return _mm512_maskz_loadu_epi8(m, p); }
    static T set1(int c) { return _mm512_set1_epi8(static_cast<char>(c)); }
    static T zero() { return _mm512_setzero_si512(); }
    static T or_(T a, T b) { return _mm512_or_si512(a, b); }
    static T min(T a, T b) { return _mm512_min_epu8(a, b); }
    static T sub(T a, T b) { return _mm512_sub_epi8(a, b); }
    static M or_(M a, M b) { return a | b; }
    static M and_(M a, M b) { return a & b; }
    static M and_not(M a, M b) { return ~a & b; }
    static M eq(T a, T b) { return _mm512_cmpeq_epi8_mask(a, b); }
    static M at_most(T v, int c) { return _mm512_cmple_epu8_mask(v, set1(c)); }
    static M differ(T a, T b) { return _mm512_cmpneq_epi8_mask(a, b); }
    // The first k bytes, k up to 64.
    static M first(int k) { return k >= 64 ? ~M{0} : (M{1} << k) - 1; }
    static M none() { return 0; }
    static M all_if(bool b) { return b ? ~M{0} : 0; }
    // v with the bytes of m made 255.
    static T with_ones(T v, M m) { return _mm512_mask_blend_epi8(m, v, set1(0xFF)); }
    // acc plus one in the bytes of m.
    static T count(T acc, M m) { return _mm512_mask_add_epi8(acc, m, acc, set1(1)); }
    // v plus d in the bytes of m.
    static T add_where(T v, M m, T d) { return _mm512_mask_add_epi8(v, m, v, d); }
    // acc plus the sums of each 8 bytes of b, in its 64-bit lanes.
    static T add_sums(T acc, T b) { return _mm512_add_epi64(acc, _mm512_sad_epu8(b, zero())); }
    static std::uint64_t bits(M m) { return m; }
    // The bytes of table (16 entries in each 128-bit lane) at v's bytes of up
    // to 15; 0 for the others (a saturating add takes them out of range).
    static T look_up_low(T table, T v) { return _mm512_shuffle_epi8(table, _mm512_adds_epu8(v, set1(0x70))); }
    static T xor_(T a, T b) { return _mm512_xor_si512(a, b); }
    static T and_(T a, T b) { return _mm512_and_si512(a, b); }
    static bool any(T v) { return _mm512_test_epi8_mask(v, v) != 0; }
};

}  // namespace
}  // namespace vyk::scan

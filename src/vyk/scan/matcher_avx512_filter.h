// The matcher's filter on AVX-512: two vectors of 64 starts a round in a loop
// of their own, with one test for both, and texts of up to 64 bytes compared
// in a few operations. Only the file compiled for AVX-512 includes it.
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "vyk/scan/matcher_plan.h"

namespace vyk::scan {
namespace {

inline bool agrees(const MatchPlan& m, const unsigned char* at);

char case_bit(unsigned char a, unsigned char b) { return static_cast<char>(a == b ? 0 : 0x20); }

// Whether the bytes of `len` at `at` are those of pat, A-Z taken as a-z with
// icase, with no call.
bool agrees_short(const unsigned char* at, __mmask64 len, __m512i pat, bool icase) {
    __m512i t = _mm512_maskz_loadu_epi8(len, at);
    if (icase) {
        const __mmask64 upper = _mm512_cmplt_epu8_mask(_mm512_sub_epi8(t, _mm512_set1_epi8('A')), _mm512_set1_epi8(26));
        t = _mm512_mask_add_epi8(t, upper, t, _mm512_set1_epi8(0x20));
    }
    return _mm512_cmpneq_epi8_mask(t, pat) == 0;
}

std::ptrdiff_t find_vector(const MatchPlan& m, const unsigned char* text, std::size_t starts, std::size_t* done) {
    const __m512i or1 = _mm512_set1_epi8(case_bit(m.a1, m.b1)), or2 = _mm512_set1_epi8(case_bit(m.a2, m.b2));
    const __m512i c1 = _mm512_or_si512(_mm512_set1_epi8(static_cast<char>(m.a1)), or1);
    const __m512i c2 = _mm512_or_si512(_mm512_set1_epi8(static_cast<char>(m.a2)), or2);
    const bool short_text = m.plen <= 64;
    const __mmask64 len = m.plen >= 64 ? ~__mmask64{0} : (__mmask64{1} << m.plen) - 1;
    const __m512i pat = _mm512_maskz_loadu_epi8(len, m.pat);
    const unsigned char* p1 = text + m.at1;
    const unsigned char* p2 = text + m.at2;
    std::size_t s = 0;
    for (;;) {
        __mmask64 found[2] = {0, 0};
        for (; s + 128 <= starts; s += 128) {
            for (std::size_t h = 0; h < 2; ++h) {
                const __m512i v1 = _mm512_loadu_si512(p1 + s + 64 * h);
                const __m512i v2 = _mm512_loadu_si512(p2 + s + 64 * h);
                found[h] = _mm512_mask_cmpeq_epi8_mask(_mm512_cmpeq_epi8_mask(_mm512_or_si512(v1, or1), c1),
                                                       _mm512_or_si512(v2, or2), c2);
            }
            if ((found[0] | found[1]) != 0) break;
        }
        if (s + 128 > starts) break;
        for (std::size_t h = 0; h < 2; ++h) {
            for (std::uint64_t mask = found[h]; mask; mask &= mask - 1) {
                const std::size_t k = s + 64 * h + static_cast<unsigned>(__builtin_ctzll(mask));
                if (short_text ? agrees_short(text + k, len, pat, m.icase) : agrees(m, text + k))
                    return static_cast<std::ptrdiff_t>(k);
            }
        }
        s += 128;
    }
    *done = s;
    return -1;
}

}  // namespace
}  // namespace vyk::scan

#define VYK_MATCH_VECTOR 1

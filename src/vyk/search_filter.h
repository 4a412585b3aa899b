// The matcher's vector filter: which of 16 consecutive starts in a text have
// the pattern's first and last bytes where a match needs them.
#pragma once

#ifdef __SSE2__
#include <emmintrin.h>

namespace vyk::search_filter {

constexpr int WIDTH = 16;

// Each end of the pattern as the two text bytes that fold to it (the same
// byte twice when only one does).
struct EndBytes {
    unsigned char first, first_other, last, last_other;
};

// Bit k set when the byte at firsts[k] may start a match and the one at
// lasts[k] may end it; reads 16 bytes at each.
inline unsigned candidates(const EndBytes& e, const unsigned char* firsts, const unsigned char* lasts) {
    const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(firsts));
    const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lasts));
    const __m128i at_first = _mm_or_si128(_mm_cmpeq_epi8(f, _mm_set1_epi8(static_cast<char>(e.first))),
                                          _mm_cmpeq_epi8(f, _mm_set1_epi8(static_cast<char>(e.first_other))));
    const __m128i at_last = _mm_or_si128(_mm_cmpeq_epi8(l, _mm_set1_epi8(static_cast<char>(e.last))),
                                         _mm_cmpeq_epi8(l, _mm_set1_epi8(static_cast<char>(e.last_other))));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(at_first, at_last)));
}

}  // namespace vyk::search_filter
#endif

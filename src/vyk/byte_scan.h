// Block scans for the reader: find the next byte that needs attention, or the
// last line end, many bytes at a time, so that plain text costs next to
// nothing per byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vyk::scan {

// Bytes below 14 that the forward reads act on: NUL, bell, backspace, tab,
// line feed, carriage return.
constexpr std::uint32_t CONTROL_MASK = (1u << 0) | (1u << 7) | (1u << 8) | (1u << 9) |
                                       (1u << 10) | (1u << 13);

// LINE_END_CHAR as a byte; a value no byte can take stands in as NUL, which
// ends a record anyway.
inline unsigned char line_end_byte(int line_end_char) {
    return line_end_char >= 0 && line_end_char <= 255 ? static_cast<unsigned char>(line_end_char)
                                                      : 0;
}

inline bool needs_attention(unsigned char c, unsigned char lec) {
    return c == lec || (c < 14 && ((CONTROL_MASK >> c) & 1u));
}

// Index of the first byte of p[0..n) that needs attention, or n.
inline std::size_t plain_run(const unsigned char* p, std::size_t n, unsigned char lec) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i top_control = _mm_set1_epi8(13);
    const __m128i line_end = _mm_set1_epi8(static_cast<char>(lec));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        // Candidates: bytes up to 13 (saturating subtraction leaves 0) or the line end.
        const __m128i low = _mm_cmpeq_epi8(_mm_subs_epu8(v, top_control), zero);
        unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(low, _mm_cmpeq_epi8(v, line_end))));
        while (mask) {
            const unsigned k = static_cast<unsigned>(__builtin_ctz(mask));
            if (needs_attention(p[i + k], lec)) return i + k;
            mask &= mask - 1;
        }
    }
#endif
    for (; i < n; ++i)
        if (needs_attention(p[i], lec)) return i;
    return n;
}

// Index of the last byte of p[0..n) that is NUL or the line end, or -1.
inline std::ptrdiff_t last_line_end(const unsigned char* p, std::size_t n, unsigned char lec) {
    std::size_t i = n;
#if defined(__SSE2__)
    const __m128i line_end = _mm_set1_epi8(static_cast<char>(lec));
    const __m128i zero = _mm_setzero_si128();
    for (; i >= 16; i -= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i - 16));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(v, zero), _mm_cmpeq_epi8(v, line_end))));
        if (mask) return static_cast<std::ptrdiff_t>(i - 16 + 31 - __builtin_clz(mask));
    }
#endif
    while (i > 0) {
        --i;
        if (p[i] == 0 || p[i] == lec) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

}  // namespace vyk::scan

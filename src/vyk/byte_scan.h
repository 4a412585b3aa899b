// Block scans for the reader: find the next byte that needs attention, or the
// last line end, many bytes at a time, so that plain text costs next to
// nothing per byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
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

// Checks each candidate of a chunk's bit mask in order; the first byte that
// really needs attention ends the scan.
inline bool first_in_mask(const unsigned char* chunk, unsigned mask, unsigned char lec, std::size_t* at) {
    while (mask) {
        const unsigned k = static_cast<unsigned>(__builtin_ctz(mask));
        if (needs_attention(chunk[k], lec)) {
            *at = k;
            return true;
        }
        mask &= mask - 1;
    }
    return false;
}

// The scalar end of a copy: byte by byte up to the first that needs attention.
inline std::size_t copy_tail(unsigned char* dst, const unsigned char* src, std::size_t i, std::size_t n,
                             unsigned char lec) {
    for (; i < n && !needs_attention(src[i], lec); ++i) dst[i] = src[i];
    return i;
}

#if defined(__x86_64__)
// Candidates are bytes up to 13 (a saturating subtraction of 13 leaves 0) and
// the line end; the few control bytes the reads pass as text are weeded out
// after. The chunk that holds the run's end is stored with NULs from there
// on, so a copy never leaves anything but the run and NULs behind it.
__attribute__((target("avx2"))) inline std::size_t copy_run_avx2(unsigned char* dst, const unsigned char* src,
                                                                std::size_t n, unsigned char lec) {
    const __m256i top_control = _mm256_set1_epi8(13);
    const __m256i line_end = _mm256_set1_epi8(static_cast<char>(lec));
    const __m256i zero = _mm256_setzero_si256();
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i low = _mm256_cmpeq_epi8(_mm256_subs_epu8(v, top_control), zero);
        const auto mask = static_cast<unsigned>(
            _mm256_movemask_epi8(_mm256_or_si256(low, _mm256_cmpeq_epi8(v, line_end))));
        std::size_t k;
        const bool ends = mask && first_in_mask(src + i, mask, lec, &k);
        if (ends) {
            const __m256i index = _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17,
                                                   18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
            v = _mm256_and_si256(v, _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(k)), index));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), v);
        if (ends) return i + k;
    }
    return copy_tail(dst, src, i, n, lec);
}

inline std::size_t copy_run_sse2(unsigned char* dst, const unsigned char* src, std::size_t n, unsigned char lec) {
    const __m128i top_control = _mm_set1_epi8(13);
    const __m128i line_end = _mm_set1_epi8(static_cast<char>(lec));
    const __m128i zero = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i low = _mm_cmpeq_epi8(_mm_subs_epu8(v, top_control), zero);
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(low, _mm_cmpeq_epi8(v, line_end))));
        std::size_t k;
        const bool ends = mask && first_in_mask(src + i, mask, lec, &k);
        if (ends) {
            const __m128i index = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
            v = _mm_and_si128(v, _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(k)), index));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
        if (ends) return i + k;
    }
    return copy_tail(dst, src, i, n, lec);
}

inline const bool HAS_AVX2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

// Copies the run of plain bytes at the start of src[0..n) to dst and returns
// its length. Behind the run dst may have been written, but only with NULs,
// and never at or beyond n.
inline std::size_t copy_plain_run(unsigned char* dst, const unsigned char* src, std::size_t n, unsigned char lec) {
#if defined(__x86_64__)
    return HAS_AVX2 ? copy_run_avx2(dst, src, n, lec) : copy_run_sse2(dst, src, n, lec);
#else
    return copy_tail(dst, src, 0, n, lec);
#endif
}

// Index of the last byte of p[0..n) that is NUL or the line end, or -1.
inline std::ptrdiff_t last_line_end(const unsigned char* p, std::size_t n, unsigned char lec) {
    std::size_t i = n;
#if defined(__x86_64__)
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

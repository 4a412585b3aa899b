// The walk's classifier and plain blocks on AVX-512: a chunk is one vector,
// and a compare gives its bit mask at once. Only the file compiled for
// AVX-512 includes it.
#pragma once

#include <immintrin.h>

#include <cstring>

#include "vyk/scan/walk_classes.h"

namespace vyk::walk {
namespace {

__m512i load(const unsigned char* p) { return _mm512_loadu_si512(p); }
__m512i bytes_of(int c) { return _mm512_set1_epi8(static_cast<char>(c)); }
std::uint64_t is(__m512i v, int c) { return _mm512_cmpeq_epi8_mask(v, bytes_of(c)); }
std::uint64_t is(__m512i v, __m512i c) { return _mm512_cmpeq_epi8_mask(v, c); }

// Line ends, and tabs and backspaces, or backspaces alone when a tab stops
// (v | 1 == 9 or v == 8).
class Widening {
public:
    explicit Widening(const Classes& c)
        : line_end_(bytes_of(c.line_end)), or_(bytes_of(c.tab_stops ? 0 : 1)), is_(bytes_of(c.tab_stops ? 8 : 9)) {}
    std::uint64_t ends(__m512i v) const { return is(v, line_end_); }
    std::uint64_t widening(__m512i v) const { return is(_mm512_or_si512(v, or_), is_); }
    // The bytes up to 13 not in mask.
    static std::uint64_t low_but(std::uint64_t mask, __m512i v) {
        return _mm512_mask_cmple_epu8_mask(~mask, v, bytes_of(13));
    }

private:
    __m512i line_end_, or_, is_;
};

class Classifier {
public:
    explicit Classifier(const Classes& c) : c_(c), w_(c) {}

    Masks operator()(const unsigned char* p) const {
        const __m512i v = load(p);
        Masks m;
        m.ends = w_.ends(v);
        m.widening = w_.widening(v);
        // Ordinary text has no control bytes but its line ends, tabs and
        // backspaces.
        if (Widening::low_but(m.ends | m.widening, v) == 0) return m;
        const std::uint64_t cr = is(v, 13), tab = is(v, 9);
        const std::uint64_t spared = c_.cr_spared_before_lf ? cr & is(load(p + 1), 10) : 0;
        m.ends |= is(v, 0);
        m.stops = ((c_.cr_stops ? cr & ~spared : 0) | (c_.lf_stops ? is(v, 10) : 0) | (c_.tab_stops ? tab : 0) |
                   (c_.bell_stops ? is(v, 7) : 0)) &
                  ~m.ends;
        m.widening = ((c_.tab_stops ? 0 : tab) | is(v, 8)) & ~(m.ends | m.stops);
        return m;
    }

private:
    Classes c_;
    Widening w_;
};

std::int64_t plain_chunks_end(const unsigned char* text, std::int64_t base, std::int64_t q, std::int64_t to,
                              unsigned char line_end) {
    const __m512i end = bytes_of(line_end);
    for (; q + 64 <= to; q += 64) {
        const __m512i v = load(text + (q - base));
        if ((_mm512_cmple_epu8_mask(v, bytes_of(13)) | is(v, end)) != 0) break;
    }
    return q;
}

// The blocks of scan_walk_chunks.inc's PlainBlocks, a vector a chunk. The
// bytes up to 15 are looked up in a table of 16 (a saturating add takes every
// other byte out of its range): not 0 for those that make a block not do, 2
// for a CR that does when a line feed follows it in CR LF text.
class PlainBlocks {
public:
    explicit PlainBlocks(const Classes& c)
        : line_end_(bytes_of(c.line_end)),
          failing_(table([&c](int b) {
              const bool passing = b == c.line_end || b == 8 || (b == 9 && !c.tab_stops) || b > 13;
              return passing ? 0 : b == 13 && c.cr_spared_before_lf ? 2 : 1;
          })),
          lf_(table([](int b) { return b == 10 ? 2 : 0; })) {}

    template <bool CrBeforeLf>
    std::int64_t run(const unsigned char* text, std::int64_t base, std::int64_t q, std::int64_t to,
                     std::int64_t* ends) const {
        const __m512i lift = bytes_of(0x70), one = bytes_of(1), zero = _mm512_setzero_si512();
        __m512i sums = zero;
        // The chunk before q counts as holding a line end.
        __mmask64 before = ~__mmask64{0};
        for (; q + PLAIN_BLOCK <= to; q += PLAIN_BLOCK) {
            const unsigned char* p = text + (q - base);
            __m512i count = zero, fails = zero;
            bool lacking = false;
            for (int c = 0; c < PLAIN_BLOCK / 64; ++c) {
                const __m512i v = load(p + 64 * c);
                __m512i f = _mm512_shuffle_epi8(failing_, _mm512_adds_epu8(v, lift));
                if constexpr (CrBeforeLf) {
                    const __m512i lf = _mm512_shuffle_epi8(lf_, _mm512_adds_epu8(load(p + 64 * c + 1), lift));
                    f = _mm512_xor_si512(f, _mm512_and_si512(f, lf));
                }
                fails = _mm512_or_si512(fails, f);
                const __mmask64 end = is(v, line_end_);
                count = _mm512_mask_add_epi8(count, end, count, one);
                lacking |= _kortestz_mask64_u8(before, end) != 0;
                before = end;
            }
            if (lacking || _mm512_test_epi8_mask(fails, fails) != 0) break;
            sums = _mm512_add_epi64(sums, _mm512_sad_epu8(count, zero));
        }
        std::int64_t lanes[8];
        std::memcpy(lanes, &sums, sizeof lanes);
        for (const std::int64_t n : lanes) *ends += n;
        return q;
    }

private:
    // f(b) for b in 0..15, in each 128-bit lane.
    template <typename F>
    static __m512i table(F f) {
        unsigned char t[64];
        for (int b = 0; b < 64; ++b) t[b] = static_cast<unsigned char>(f(b % 16));
        return load(t);
    }

    __m512i line_end_, failing_, lf_;
};

}  // namespace
}  // namespace vyk::walk

#define VYK_WALK_BLOCKS 1

#include "vyk/scan_walk.h"

#include <algorithm>
#include <cstring>

#include "vyk/reader.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace vyk::walk {

namespace {

// Bit k stands for byte k of a 64-byte chunk.
struct Masks {
    std::uint64_t ends = 0;      // line end or NUL
    std::uint64_t stops = 0;     // only a record read can judge its record
    std::uint64_t widening = 0;  // tab or backspace that does not stop
};

// What each of the few bytes that a record read treats specially means for
// one search.
struct Classes {
    unsigned char line_end;
    bool cr_stops, cr_spared_before_lf, lf_stops, tab_stops, bell_stops;

    explicit Classes(const Rules& r)
        : line_end(r.line_end),
          cr_stops(r.line_end != 13),
          cr_spared_before_lf(r.line_end == 10),
          lf_stops(r.line_end != 10),
          tab_stops(r.text_has_space),
          bell_stops(r.text_has_space) {}
};

#ifdef __SSE2__
__m128i all_if(bool b) { return _mm_set1_epi8(static_cast<char>(b ? 0xFF : 0)); }

class Classifier {
public:
    explicit Classifier(const Classes& c)
        : line_end_(_mm_set1_epi8(static_cast<char>(c.line_end))),
          cr_(all_if(c.cr_stops)),
          spared_(all_if(c.cr_spared_before_lf)),
          lf_(all_if(c.lf_stops)),
          tab_(all_if(c.tab_stops)),
          bell_(all_if(c.bell_stops)) {}

    Masks operator()(const unsigned char* p) const {
        const __m128i v0 = load(p), v1 = load(p + 16), v2 = load(p + 32), v3 = load(p + 48);
        const __m128i e0 = is(v0, line_end_), e1 = is(v1, line_end_), e2 = is(v2, line_end_), e3 = is(v3, line_end_);
        Masks m;
        m.ends = bits(e0) | bits(e1) << 16 | bits(e2) << 32 | bits(e3) << 48;
        // Plain text has no control bytes but its line ends: a few operations
        // a vector tell so, and nothing more is to be seen.
        const __m128i odd = _mm_or_si128(_mm_or_si128(_mm_andnot_si128(e0, control(v0)), _mm_andnot_si128(e1, control(v1))),
                                         _mm_or_si128(_mm_andnot_si128(e2, control(v2)), _mm_andnot_si128(e3, control(v3))));
        if (_mm_movemask_epi8(odd) == 0) return m;
        const __m128i v[4] = {v0, v1, v2, v3};
        for (int j = 0; j < 4; ++j) {
            const __m128i x = v[j];
            const __m128i cr = is(x, 13);
            const __m128i spared = _mm_and_si128(_mm_and_si128(cr, is(load(p + 16 * j + 1), 10)), spared_);
            const __m128i tab = is(x, 9), backspace = is(x, 8);
            const __m128i stop = _mm_or_si128(
                _mm_or_si128(_mm_andnot_si128(spared, _mm_and_si128(cr, cr_)), _mm_and_si128(is(x, 10), lf_)),
                _mm_or_si128(_mm_and_si128(tab, tab_), _mm_and_si128(is(x, 7), bell_)));
            const int shift = 16 * j;
            m.ends |= bits(is(x, _mm_setzero_si128())) << shift;
            m.stops |= bits(stop) << shift;
            m.widening |= bits(_mm_or_si128(_mm_andnot_si128(tab_, tab), backspace)) << shift;
        }
        m.stops &= ~m.ends;
        m.widening &= ~(m.ends | m.stops);
        return m;
    }

private:
    static __m128i load(const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static __m128i is(__m128i v, __m128i c) { return _mm_cmpeq_epi8(v, c); }
    static __m128i is(__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); }
    // Bytes 0 to 13, where every byte a record read treats specially lies.
    static __m128i control(__m128i v) {
        return _mm_cmpeq_epi8(_mm_subs_epu8(v, _mm_set1_epi8(13)), _mm_setzero_si128());
    }
    static std::uint64_t bits(__m128i m) { return static_cast<unsigned>(_mm_movemask_epi8(m)); }

    __m128i line_end_, cr_, spared_, lf_, tab_, bell_;
};
#else
class Classifier {
public:
    explicit Classifier(const Classes& c) : c_(c) {}

    Masks operator()(const unsigned char* p) const {
        Masks m;
        for (int k = 0; k < 64; ++k) {
            const unsigned char b = p[k];
            const std::uint64_t bit = std::uint64_t{1} << k;
            if (b == c_.line_end || b == 0) {
                m.ends |= bit;
            } else if ((b == 13 && c_.cr_stops && !(c_.cr_spared_before_lf && p[k + 1] == 10)) ||
                       (b == 10 && c_.lf_stops) || (b == 9 && c_.tab_stops) || (b == 7 && c_.bell_stops)) {
                m.stops |= bit;
            } else if (b == 9 || b == 8) {
                m.widening |= bit;
            }
        }
        return m;
    }

private:
    Classes c_;
};
#endif

std::uint64_t below(int bit) { return bit >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bit) - 1; }
int highest(std::uint64_t m) { return 63 - __builtin_clzll(m); }

// Set bits, for masks that hold a few: a chunk holds a line end or two.
int count_bits(std::uint64_t m) {
#ifdef __POPCNT__
    return __builtin_popcountll(m);
#else
    int n = 0;
    for (; m; m &= m - 1) ++n;
    return n;
#endif
}

// The record reads' counting, from the positions of line ends and widening
// bytes alone: between them every byte stores one character.
class Walker {
public:
    Walker(const unsigned char* text, std::int64_t base, const Rules& rules, State& st)
        : text_(text), base_(base), rules_(rules), width_(std::max(rules.width, 1u)), st_(st) {}

    // Ends the records up to the line end at offset e.
    void close(std::int64_t e) {
        const std::int64_t raw = e - st_.record_start;
        // A CR right before the LF line end is dropped; every other one stopped the walk.
        const bool dropped_cr = rules_.line_end == 10 && raw > 0 && text_[e - 1 - base_] == 13;
        std::int64_t len = raw + st_.extra - dropped_cr;
        for (; len >= RECORD_MAX; len -= RECORD_MAX) count(RECORD_MAX);
        count(len);
        st_.record_start = e + 1;
        st_.extra = 0;
    }

    // The tab or backspace at offset t.
    void widen(std::int64_t t, unsigned char byte) {
        cut_before(t + 1);
        const std::int64_t stored = t - st_.record_start + st_.extra;
        if (byte == 8) {
            if (stored == 0) --st_.extra;  // dropped at the start of a record
            return;
        }
        const std::int64_t spaces = 4 - stored % 4;
        if (stored + spaces < RECORD_MAX) {
            st_.extra += spaces - 1;
            return;
        }
        // The spaces fill the record, which ends behind the tab.
        count(RECORD_MAX);
        st_.record_start = t + 1;
        st_.extra = 0;
    }

    // Cuts the records that fill up before offset end, where plain bytes
    // have followed the last widening byte.
    void cut_before(std::int64_t end) {
        // The last byte may be a CR that the line end after it drops.
        while (end - st_.record_start + st_.extra - 1 >= RECORD_MAX) {
            st_.record_start += RECORD_MAX - st_.extra;
            st_.extra = 0;
            count(RECORD_MAX);
        }
    }

    // The line ends of a chunk at q that holds no widening byte.
    void close_plain(std::uint64_t ends, std::int64_t q) {
        if (!ends) return;
        const int first = __builtin_ctzll(ends);
        // The records behind the first line end are shorter than the chunk.
        const std::uint64_t rest = ends & (ends - 1);
        const bool one_line_each = !rules_.wrap || width_ >= 64;
        if (!rules_.wrap && q + first - st_.record_start + st_.extra < RECORD_MAX && one_line_each) {
            add_short(ends, q);
            return;
        }
        close(q + first);
        if (!rest) return;
        if (one_line_each) {
            add_short(rest, q);
            return;
        }
        for (std::uint64_t e = rest; e; e &= e - 1) close(q + __builtin_ctzll(e));
    }

    // Line ends and widening bytes of a chunk at q, in their order.
    void close_mixed(std::uint64_t ends, std::uint64_t widening, std::int64_t q, const unsigned char* chunk) {
        for (std::uint64_t events = ends | widening; events; events &= events - 1) {
            const int k = __builtin_ctzll(events);
            if (ends >> k & 1)
                close(q + k);
            else
                widen(q + k, chunk[k]);
        }
    }

private:
    // Line ends that each close a record of one display line.
    void add_short(std::uint64_t ends, std::int64_t q) {
        const int n = count_bits(ends);
        st_.records += n;
        st_.lines += n;
        st_.record_start = q + highest(ends) + 1;
        st_.extra = 0;
    }

    void count(std::int64_t len) {
        ++st_.records;
        const auto chars = static_cast<unsigned>(len);
        st_.lines += rules_.wrap ? std::max((chars + width_ - 1) / width_, 1u) : 1;
    }

    const unsigned char* text_;
    std::int64_t base_;
    const Rules& rules_;
    unsigned width_;
    State& st_;
};

}  // namespace

Rules Rules::for_search(const unsigned char* pat, int plen) {
    Rules r;
    r.line_end = static_cast<unsigned char>(LINE_END_CHAR >= 0 && LINE_END_CHAR <= 255 ? LINE_END_CHAR : 0);
    r.text_has_space = plen > 0 && std::memchr(pat, ' ', static_cast<std::size_t>(plen)) != nullptr;
    r.wrap = WRAP_MODE != 0;
    r.width = SCREEN_WIDTH > 0 ? SCREEN_WIDTH : 1;
    return r;
}

std::int64_t walk(const unsigned char* text, std::int64_t base, std::int64_t from, std::int64_t to, const Rules& rules,
                  State& st) {
    const Classifier classify{Classes(rules)};
    Walker w(text, base, rules, st);
    for (std::int64_t q = from; q < to; q += 64) {
        const int valid = static_cast<int>(std::min<std::int64_t>(64, to - q));
        const unsigned char* chunk = text + (q - base);
        const Masks m = classify(chunk);
        const std::uint64_t stops = m.stops & below(valid);
        const int stop = stops ? __builtin_ctzll(stops) : 64;
        const std::uint64_t before = below(std::min(valid, stop));
        const std::uint64_t ends = m.ends & before, widening = m.widening & before;
        if (widening)
            w.close_mixed(ends, widening, q, chunk);
        else
            w.close_plain(ends, q);
        if (stop < valid) return q + stop;
        w.cut_before(q + valid);
    }
    return -1;
}

}  // namespace vyk::walk

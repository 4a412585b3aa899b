#include "vyk/scan_walk.h"

#include <algorithm>
#include <cstring>

#include "vyk/reader.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace vyk::walk {

namespace {

// Raw bytes before a line end below which a record is one record and one
// line whatever its tabs: four spaces a byte stay under RECORD_MAX.
constexpr std::int64_t SHORT_RECORD = (RECORD_MAX + 3) / 4;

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
    bool cr_stops, cr_spared_before_lf, lf_stops, tab_stops, bell_stops, backspace_stops, widening_counts;

    explicit Classes(const Rules& r)
        : line_end(r.line_end),
          cr_stops(r.line_end != 13),
          cr_spared_before_lf(r.line_end == 10),
          lf_stops(r.line_end != 10),
          tab_stops(r.text_has_space || r.wrap),
          bell_stops(r.text_has_space),
          backspace_stops(r.wrap),
          widening_counts(!r.wrap) {}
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
          bell_(all_if(c.bell_stops)),
          backspace_(all_if(c.backspace_stops)),
          widening_(all_if(c.widening_counts)) {}

    // True when the chunk at p holds no control byte but the line end (a NUL
    // counts as one), with its line ends in *ends: the common case, told at
    // a few operations a vector.
    bool plain(const unsigned char* p, std::uint64_t* ends) const {
        const __m128i zero = _mm_setzero_si128(), top_control = _mm_set1_epi8(13);
        const __m128i v0 = load(p), v1 = load(p + 16), v2 = load(p + 32), v3 = load(p + 48);
        const __m128i e0 = _mm_cmpeq_epi8(v0, line_end_), e1 = _mm_cmpeq_epi8(v1, line_end_);
        const __m128i e2 = _mm_cmpeq_epi8(v2, line_end_), e3 = _mm_cmpeq_epi8(v3, line_end_);
        auto control = [&](__m128i v) { return _mm_cmpeq_epi8(_mm_subs_epu8(v, top_control), zero); };
        const __m128i odd = _mm_or_si128(_mm_or_si128(_mm_andnot_si128(e0, control(v0)), _mm_andnot_si128(e1, control(v1))),
                                         _mm_or_si128(_mm_andnot_si128(e2, control(v2)), _mm_andnot_si128(e3, control(v3))));
        if (_mm_movemask_epi8(odd) != 0) return false;
        *ends = bits(e0) | bits(e1) << 16 | bits(e2) << 32 | bits(e3) << 48;
        return true;
    }

    Masks operator()(const unsigned char* p) const {
        const __m128i zero = _mm_setzero_si128(), top_control = _mm_set1_epi8(13);
        __m128i v[4];
        std::uint64_t ends = 0, low = 0;
        for (int j = 0; j < 4; ++j) {
            v[j] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * j));
            const __m128i end = _mm_or_si128(_mm_cmpeq_epi8(v[j], line_end_), _mm_cmpeq_epi8(v[j], zero));
            const __m128i control = _mm_cmpeq_epi8(_mm_subs_epu8(v[j], top_control), zero);
            ends |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(end))) << (16 * j);
            low |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(control))) << (16 * j);
        }
        Masks m;
        m.ends = ends;
        // Plain text has no control bytes but its line ends: nothing more to see.
        if ((low & ~ends) == 0) return m;
        for (int j = 0; j < 4; ++j) {
            if (((low & ~ends) >> (16 * j) & 0xFFFF) == 0) continue;
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * j + 1));
            const __m128i lf_next = _mm_and_si128(_mm_cmpeq_epi8(next, _mm_set1_epi8(10)), spared_);
            const __m128i cr = _mm_andnot_si128(lf_next, _mm_and_si128(is(v[j], 13), cr_));
            const __m128i tab = is(v[j], 9), backspace = is(v[j], 8);
            const __m128i stop = _mm_or_si128(
                _mm_or_si128(cr, _mm_and_si128(is(v[j], 10), lf_)),
                _mm_or_si128(_mm_or_si128(_mm_and_si128(tab, tab_), _mm_and_si128(backspace, backspace_)),
                             _mm_and_si128(is(v[j], 7), bell_)));
            const __m128i widen = _mm_and_si128(_mm_or_si128(tab, backspace), widening_);
            m.stops |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(stop))) << (16 * j);
            m.widening |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(widen))) << (16 * j);
        }
        m.stops &= ~ends;
        m.widening &= ~(ends | m.stops);
        return m;
    }

private:
    static __m128i is(__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); }
    static __m128i load(const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static std::uint64_t bits(__m128i m) { return static_cast<unsigned>(_mm_movemask_epi8(m)); }

    __m128i line_end_, cr_, spared_, lf_, tab_, bell_, backspace_, widening_;
};
#else
class Classifier {
public:
    explicit Classifier(const Classes& c) : c_(c) {}

    bool plain(const unsigned char* p, std::uint64_t* ends) const {
        std::uint64_t e = 0;
        for (int k = 0; k < 64; ++k) {
            if (p[k] == c_.line_end) e |= std::uint64_t{1} << k;
            else if (p[k] <= 13) return false;
        }
        *ends = e;
        return true;
    }

    Masks operator()(const unsigned char* p) const {
        Masks m;
        for (int k = 0; k < 64; ++k) {
            const unsigned char b = p[k];
            const std::uint64_t bit = std::uint64_t{1} << k;
            if (b == c_.line_end || b == 0) {
                m.ends |= bit;
            } else if ((b == 13 && c_.cr_stops && !(c_.cr_spared_before_lf && p[k + 1] == 10)) ||
                       (b == 10 && c_.lf_stops) || (b == 9 && c_.tab_stops) || (b == 7 && c_.bell_stops) ||
                       (b == 8 && c_.backspace_stops)) {
                m.stops |= bit;
            } else if ((b == 9 || b == 8) && c_.widening_counts) {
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

class Walker {
public:
    Walker(const unsigned char* text, std::int64_t base, const Rules& rules, State& st)
        : text_(text), base_(base), rules_(rules), width_(std::max(rules.width, 1u)), st_(st) {}

    // The widening bytes of a chunk at q, as the last one seen.
    void note(std::uint64_t widening, std::int64_t q) {
        if (widening) st_.last_widening = q + highest(widening);
    }

    // Ends the records up to the line end at offset e; false when only a
    // record read can count them.
    bool close(std::int64_t e) {
        const std::int64_t raw = e - st_.record_start;
        if (!rules_.wrap && raw >= SHORT_RECORD && st_.last_widening >= st_.record_start) return false;
        // A CR right before the LF line end is dropped; every other one stopped the walk.
        const bool dropped_cr = rules_.line_end == 10 && raw > 0 && text_[e - 1 - base_] == 13;
        std::int64_t len = raw - dropped_cr;
        for (; len >= RECORD_MAX; len -= RECORD_MAX) count(RECORD_MAX);
        count(len);
        st_.record_start = e + 1;
        return true;
    }

    // Cuts a record that holds RECORD_MAX characters before offset end, as
    // the reads would; false when a widening byte leaves that to them.
    bool cut_before(std::int64_t end) {
        // The last byte may be a CR that the line end after it drops.
        while (end - st_.record_start - 1 >= RECORD_MAX) {
            if (st_.last_widening >= st_.record_start) return false;
            count(RECORD_MAX);
            st_.record_start += RECORD_MAX;
        }
        return true;
    }

    // The line ends of a chunk at q after its first, each closing a record
    // shorter than the chunk.
    void close_short(std::uint64_t ends, std::int64_t q) {
        if (!ends) return;
        if (rules_.wrap && width_ < 64) {
            for (; ends; ends &= ends - 1) close(q + __builtin_ctzll(ends));
            return;
        }
        one_line_each(ends, q);
    }

    // Line ends that each close a record of one display line.
    void one_line_each(std::uint64_t ends, std::int64_t q) {
        const int n = count_bits(ends);
        st_.records += n;
        st_.lines += n;
        st_.record_start = q + highest(ends) + 1;
    }

    // The line ends of a plain chunk at q; false as close().
    bool close_plain(std::uint64_t ends, std::int64_t q) {
        if (!ends) return true;
        const int first = __builtin_ctzll(ends);
        if (!rules_.wrap && q + first - st_.record_start < SHORT_RECORD) {
            one_line_each(ends, q);
            return true;
        }
        if (!close(q + first)) return false;
        close_short(ends & (ends - 1), q);
        return true;
    }

private:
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
        std::uint64_t plain_ends;
        if (classify.plain(chunk, &plain_ends)) {
            if (!w.close_plain(plain_ends & below(valid), q) || !w.cut_before(q + valid)) return st.last_widening;
            continue;
        }
        const Masks m = classify(chunk);
        const std::uint64_t stops = m.stops & below(valid);
        const int stop = stops ? __builtin_ctzll(stops) : 64;
        const std::uint64_t before = below(std::min(valid, stop));
        const std::uint64_t ends = m.ends & before, widening = m.widening & before;
        if (ends) {
            const int first = __builtin_ctzll(ends);
            w.note(widening & below(first), q);
            if (!w.close(q + first)) return st.last_widening;
            w.close_short(ends & (ends - 1), q);
            w.note(widening & ~below(highest(ends) + 1), q);
        } else {
            w.note(widening, q);
        }
        if (stop < valid) return q + stop;
        if (!w.cut_before(q + valid)) return st.last_widening;
    }
    return -1;
}

}  // namespace vyk::walk

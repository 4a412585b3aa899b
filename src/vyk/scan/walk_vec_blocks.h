// The walk's classifier and plain blocks over a vector form V (vec_lanes.h,
// vec_masks.h): a chunk is 64 / V::WIDTH vectors.
#pragma once

#include <cstring>

#include "vyk/scan/walk_classes.h"

namespace vyk::walk {
namespace {

template <class V>
class Classifier {
public:
    explicit Classifier(const Classes& c)
        : line_end_(V::set1(c.line_end)),
          // Tab and backspace, or backspace alone when a tab stops: v | 1 == 9
          // or v == 8.
          widening_or_(V::set1(c.tab_stops ? 0 : 1)),
          widening_is_(V::set1(c.tab_stops ? 8 : 9)),
          cr_(V::all_if(c.cr_stops)),
          spared_(V::all_if(c.cr_spared_before_lf)),
          lf_(V::all_if(c.lf_stops)),
          tab_(V::all_if(c.tab_stops)),
          bell_(V::all_if(c.bell_stops)),
          nul_(V::all_if(c.nul_ends)),
          nul_stop_(V::all_if(c.nul_stops)),
          high_(V::all_if(c.high_widens)) {}

    Masks operator()(const unsigned char* p) const {
        constexpr int N = 64 / V::WIDTH;
        typename V::T v[N];
        // The least byte of the chunk once its line ends, tabs and backspaces
        // are made 255.
        typename V::T least{};
        Masks m;
        // Ordinary text has no control bytes but its line ends, tabs and
        // backspaces: a few operations a vector tell so.
        for (int j = 0; j < N; ++j) {
            v[j] = V::load(p + V::WIDTH * j);
            const typename V::M end = V::eq(v[j], line_end_);
            const typename V::M widening = V::or_(V::eq(V::or_(v[j], widening_or_), widening_is_), high(v[j]));
            const typename V::T passed = V::with_ones(v[j], V::or_(end, widening));
            least = j == 0 ? passed : V::min(least, passed);
            m.ends |= V::bits(end) << (V::WIDTH * j);
            m.widening |= V::bits(widening) << (V::WIDTH * j);
        }
        if (V::bits(V::at_most(least, 13)) == 0) return m;
        m = Masks{};
        for (int j = 0; j < N; ++j) {
            const typename V::T x = v[j];
            const typename V::M cr = is(x, 13);
            const typename V::M spared = V::and_(V::and_(cr, is(V::load(p + V::WIDTH * j + 1), 10)), spared_);
            const typename V::M tab = is(x, 9), backspace = is(x, 8);
            const typename V::M nul = is(x, 0);
            const typename V::M stop =
                V::or_(V::or_(V::or_(V::and_not(spared, V::and_(cr, cr_)), V::and_(is(x, 10), lf_)),
                              V::or_(V::and_(tab, tab_), V::and_(is(x, 7), bell_))),
                       V::and_(nul, nul_stop_));
            const int shift = V::WIDTH * j;
            m.ends |= V::bits(V::or_(V::eq(x, line_end_), V::and_(nul, nul_))) << shift;
            m.stops |= V::bits(stop) << shift;
            m.widening |= V::bits(V::or_(V::or_(V::and_not(tab_, tab), backspace), high(x))) << shift;
        }
        m.stops &= ~m.ends;
        m.widening &= ~(m.ends | m.stops);
        return m;
    }

    // The offset of the first chunk from q on that is not whole before `to`
    // or holds a byte up to 13 or the line end.
    std::int64_t plain_chunks_end(const unsigned char* text, std::int64_t base, std::int64_t q,
                                  std::int64_t to) const {
        for (; q + 64 <= to; q += 64) {
            typename V::M any = V::none();
            for (int j = 0; j < 64 / V::WIDTH; ++j) {
                const typename V::T v = V::load(text + (q - base) + V::WIDTH * j);
                any = V::or_(any, V::or_(V::or_(V::at_most(v, 13), V::eq(v, line_end_)), high(v)));
            }
            if (V::bits(any) != 0) break;
        }
        return q;
    }

private:
    static typename V::M is(typename V::T v, int c) { return V::eq(v, V::set1(c)); }
    // Bytes beyond ASCII, where they widen.
    typename V::M high(typename V::T v) const { return V::and_(V::eq(V::min(v, V::set1(0x80)), V::set1(0x80)), high_); }

    typename V::T line_end_, widening_or_, widening_is_;
    typename V::M cr_, spared_, lf_, tab_, bell_, nul_, nul_stop_, high_;
};

// Whether a block's bytes up to 13 are all ones that let it pass, gathered
// a vector at a time: where the form looks bytes up in a table of 16
// (look_up_low), one lookup a vector; else the least of the bytes once the
// passing ones are made 255. With CrBeforeLf, a CR right before a line feed
// passes too.
template <class V, bool BY_TABLE = requires(typename V::T t) { V::look_up_low(t, t); }>
class LowBytes;

template <class V>
class LowBytes<V, false> {
public:
    using Gathered = typename V::T;
    explicit LowBytes(const Classes& c)
        : widening_or_(V::set1(c.tab_stops ? 0 : 1)), widening_is_(V::set1(c.tab_stops ? 8 : 9)) {}
    static Gathered start() { return V::set1(255); }
    // The vector v read at `at`, whose line ends are `end`.
    template <bool CrBeforeLf>
    Gathered add(Gathered least, typename V::T v, const unsigned char* at, typename V::M end) const {
        typename V::M passing = V::or_(end, V::eq(V::or_(v, widening_or_), widening_is_));
        if constexpr (CrBeforeLf) {
            const typename V::M lf_next = V::eq(V::load(at + 1), V::set1(10));
            passing = V::or_(passing, V::and_(V::eq(v, V::set1(13)), lf_next));
        }
        return V::min(least, V::with_ones(v, passing));
    }
    static bool fail(Gathered least) { return V::bits(V::at_most(least, 13)) != 0; }

private:
    typename V::T widening_or_, widening_is_;
};

// The table holds, for each byte up to 15, 0 for those that let a block
// pass, 2 for a CR that does when a line feed follows it in CR LF text, 1
// for the others.
template <class V>
class LowBytes<V, true> {
public:
    using Gathered = typename V::T;
    explicit LowBytes(const Classes& c)
        : failing_(table([&c](int b) {
              const bool passing = b == c.line_end || b == 8 || (b == 9 && !c.tab_stops) || b > 13;
              return passing ? 0 : b == 13 && c.cr_spared_before_lf ? 2 : 1;
          })),
          lf_(table([](int b) { return b == 10 ? 2 : 0; })) {}
    static Gathered start() { return V::zero(); }
    template <bool CrBeforeLf>
    Gathered add(Gathered fails, typename V::T v, const unsigned char* at, typename V::M) const {
        typename V::T f = V::look_up_low(failing_, v);
        if constexpr (CrBeforeLf) f = V::xor_(f, V::and_(f, V::look_up_low(lf_, V::load(at + 1))));
        return V::or_(fails, f);
    }
    static bool fail(Gathered fails) { return V::any(fails); }

private:
    // f(b) for b in 0..15, in each 128-bit lane.
    template <typename F>
    static typename V::T table(F f) {
        unsigned char t[V::WIDTH];
        for (int b = 0; b < V::WIDTH; ++b) t[b] = static_cast<unsigned char>(f(b % 16));
        return V::load(t);
    }

    typename V::T failing_, lf_;
};

// Blocks of 256 bytes in which every byte but the line ends, tabs and
// backspaces is above 13, and no two 64-byte chunks in a row lack a line end,
// nor the first one when the last of the block before lacked one: each record
// in them is shorter than 192 bytes and stores no more than a tab stop's
// characters a byte, below the record limit (Walker::open_record_short), so
// only the line ends need counting, at a few operations a vector.
template <class V>
class PlainBlocks {
public:
    explicit PlainBlocks(const Classes& c) : line_end_(V::set1(c.line_end)), low_(c) {}

    // From q while the whole blocks before `to` are such; the offset reached,
    // with the line ends passed added to *ends. The chunk before q counts as
    // holding a line end: the open record must leave room for 512 characters.
    // With CrBeforeLf, a CR right before a line feed passes too (a record
    // read drops it): the blocks of CR LF text.
    template <bool CrBeforeLf>
    std::int64_t run(const unsigned char* text, std::int64_t base, std::int64_t q, std::int64_t to,
                     std::int64_t* ends) const {
        constexpr int PER_CHUNK = 64 / V::WIDTH;
        typename V::T sums = V::zero();
        bool last_ended = true;
        for (; q + PLAIN_BLOCK <= to; q += PLAIN_BLOCK) {
            const unsigned char* p = text + (q - base);
            typename V::T count = V::zero();
            auto low = LowBytes<V>::start();
            unsigned ended = 0;
            for (int c = 0; c < PLAIN_BLOCK / 64; ++c) {
                typename V::M any = V::none();
                for (int j = 0; j < PER_CHUNK; ++j) {
                    const unsigned char* at = p + 64 * c + V::WIDTH * j;
                    const typename V::T v = V::load(at);
                    const typename V::M end = V::eq(v, line_end_);
                    low = low_.template add<CrBeforeLf>(low, v, at, end);
                    count = V::count(count, end);
                    any = V::or_(any, end);
                }
                ended |= static_cast<unsigned>(V::bits(any) != 0) << c;
            }
            const unsigned lacking = ~ended & 0xF;
            if (LowBytes<V>::fail(low) || (lacking & lacking >> 1) != 0 || (!last_ended && (lacking & 1))) break;
            last_ended = (ended & 8) != 0;
            sums = V::add_sums(sums, count);
        }
        std::int64_t lanes[sizeof(typename V::T) / 8];
        std::memcpy(lanes, &sums, sizeof lanes);
        for (const std::int64_t n : lanes) *ends += n;
        return q;
    }

private:
    typename V::T line_end_;
    LowBytes<V> low_;
};

}  // namespace
}  // namespace vyk::walk

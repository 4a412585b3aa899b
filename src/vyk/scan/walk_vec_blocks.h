// The walk's classifier and plain blocks over a vector type Vec of 16 or 32
// bytes (vec_sse2.h, vec_avx2.h): a chunk is 64 / Vec::WIDTH vectors.
#pragma once

#include <cstring>

#include "vyk/scan/walk_classes.h"

namespace vyk::walk {
namespace {

class Classifier {
public:
    explicit Classifier(const Classes& c)
        : line_end_(Vec::set1(c.line_end)),
          // Tab and backspace, or backspace alone when a tab stops: v | 1 == 9
          // or v == 8.
          widening_or_(Vec::set1(c.tab_stops ? 0 : 1)),
          widening_is_(Vec::set1(c.tab_stops ? 8 : 9)),
          cr_(all_if(c.cr_stops)),
          spared_(all_if(c.cr_spared_before_lf)),
          lf_(all_if(c.lf_stops)),
          tab_(all_if(c.tab_stops)),
          bell_(all_if(c.bell_stops)) {}

    Masks operator()(const unsigned char* p) const {
        constexpr int N = 64 / Vec::WIDTH;
        Vec::T v[N];
        // The least byte of the chunk once its line ends, tabs and backspaces
        // are made 255.
        Vec::T least = Vec::set1(255);
        Masks m;
        // Ordinary text has no control bytes but its line ends, tabs and
        // backspaces: a few operations a vector tell so.
        for (int j = 0; j < N; ++j) {
            v[j] = Vec::load(p + Vec::WIDTH * j);
            const Vec::T end = Vec::eq(v[j], line_end_);
            const Vec::T widening = Vec::eq(Vec::or_(v[j], widening_or_), widening_is_);
            least = Vec::min(least, Vec::or_(v[j], Vec::or_(end, widening)));
            m.ends |= Vec::bits(end) << (Vec::WIDTH * j);
            m.widening |= Vec::bits(widening) << (Vec::WIDTH * j);
        }
        if (Vec::bits(Vec::at_most(least, 13)) == 0) return m;
        m = Masks{};
        for (int j = 0; j < N; ++j) {
            const Vec::T x = v[j];
            const Vec::T cr = is(x, 13);
            const Vec::T spared = Vec::and_(Vec::and_(cr, is(Vec::load(p + Vec::WIDTH * j + 1), 10)), spared_);
            const Vec::T tab = is(x, 9), backspace = is(x, 8);
            const Vec::T stop =
                Vec::or_(Vec::or_(Vec::and_not(spared, Vec::and_(cr, cr_)), Vec::and_(is(x, 10), lf_)),
                         Vec::or_(Vec::and_(tab, tab_), Vec::and_(is(x, 7), bell_)));
            const int shift = Vec::WIDTH * j;
            m.ends |= Vec::bits(Vec::or_(Vec::eq(x, line_end_), is(x, 0))) << shift;
            m.stops |= Vec::bits(stop) << shift;
            m.widening |= Vec::bits(Vec::or_(Vec::and_not(tab_, tab), backspace)) << shift;
        }
        m.stops &= ~m.ends;
        m.widening &= ~(m.ends | m.stops);
        return m;
    }

private:
    static Vec::T all_if(bool b) { return Vec::set1(b ? 0xFF : 0); }
    static Vec::T is(Vec::T v, int c) { return Vec::eq(v, Vec::set1(c)); }

    Vec::T line_end_, widening_or_, widening_is_, cr_, spared_, lf_, tab_, bell_;
};

// The offset of the first chunk from q on that is not whole before `to` or
// holds a byte up to 13 or the line end.
std::int64_t plain_chunks_end(const unsigned char* text, std::int64_t base, std::int64_t q, std::int64_t to,
                              unsigned char line_end) {
    const Vec::T end = Vec::set1(line_end);
    for (; q + 64 <= to; q += 64) {
        Vec::T any = Vec::zero();
        for (int j = 0; j < 64 / Vec::WIDTH; ++j) {
            const Vec::T v = Vec::load(text + (q - base) + Vec::WIDTH * j);
            any = Vec::or_(any, Vec::or_(Vec::at_most(v, 13), Vec::eq(v, end)));
        }
        if (Vec::bits(any) != 0) break;
    }
    return q;
}

// Blocks of 256 bytes in which every byte but the line ends, tabs and
// backspaces is above 13, and no two 64-byte chunks in a row lack a line end,
// nor the first one when the last of the block before lacked one: each record
// in them is shorter than 192 bytes and stores no more than 4 characters a
// byte, far below RECORD_MAX, so only the line ends need counting, at a few
// operations a vector.
class PlainBlocks {
public:
    explicit PlainBlocks(const Classes& c)
        : line_end_(Vec::set1(c.line_end)),
          widening_or_(Vec::set1(c.tab_stops ? 0 : 1)),
          widening_is_(Vec::set1(c.tab_stops ? 8 : 9)) {}

    // From q while the whole blocks before `to` are such; the offset reached,
    // with the line ends passed added to *ends. The chunk before q counts as
    // holding a line end: the open record must leave room for 512 characters.
    // With CrBeforeLf, a CR right before a line feed passes too (a record
    // read drops it): the blocks of CR LF text.
    template <bool CrBeforeLf>
    std::int64_t run(const unsigned char* text, std::int64_t base, std::int64_t q, std::int64_t to,
                     std::int64_t* ends) const {
        constexpr int PER_CHUNK = 64 / Vec::WIDTH;
        Vec::T sums = Vec::zero();
        bool last_ended = true;
        for (; q + PLAIN_BLOCK <= to; q += PLAIN_BLOCK) {
            const unsigned char* p = text + (q - base);
            Vec::T count = Vec::zero(), least = Vec::set1(255);
            unsigned ended = 0;
            for (int c = 0; c < PLAIN_BLOCK / 64; ++c) {
                Vec::T any = Vec::zero();
                for (int j = 0; j < PER_CHUNK; ++j) {
                    const Vec::T v = Vec::load(p + 64 * c + Vec::WIDTH * j);
                    const Vec::T end = Vec::eq(v, line_end_);
                    Vec::T passing = Vec::or_(end, Vec::eq(Vec::or_(v, widening_or_), widening_is_));
                    if constexpr (CrBeforeLf) {
                        const Vec::T lf_next = Vec::eq(Vec::load(p + 64 * c + Vec::WIDTH * j + 1), Vec::set1(10));
                        passing = Vec::or_(passing, Vec::and_(Vec::eq(v, Vec::set1(13)), lf_next));
                    }
                    least = Vec::min(least, Vec::or_(v, passing));
                    count = Vec::sub(count, end);
                    any = Vec::or_(any, end);
                }
                ended |= static_cast<unsigned>(Vec::bits(any) != 0) << c;
            }
            const unsigned lacking = ~ended & 0xF;
            if (Vec::bits(Vec::at_most(least, 13)) != 0 || (lacking & lacking >> 1) != 0 || (!last_ended && (lacking & 1)))
                break;
            last_ended = (ended & 8) != 0;
            sums = Vec::add_sums(sums, count);
        }
        std::int64_t lanes[sizeof(Vec::T) / 8];
        std::memcpy(lanes, &sums, sizeof lanes);
        for (const std::int64_t n : lanes) *ends += n;
        return q;
    }

private:
    Vec::T line_end_, widening_or_, widening_is_;
};

}  // namespace
}  // namespace vyk::walk

#define VYK_WALK_BLOCKS 1

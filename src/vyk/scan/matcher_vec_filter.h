// The matcher's filter over a vector form V (vec_lanes.h, vec_masks.h): at
// least 64 starts and two vectors a round, with one test for all of them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vyk/scan/matcher_forms.h"
#include "vyk/scan/matcher_plan.h"

namespace vyk::scan {
namespace {

// Whether the text stands at a start: a form that loads under a mask
// compares a text of up to one vector in a few operations, with no call.
template <class V, bool MASKED = requires(const unsigned char* p) { V::load_masked(V::none(), p); }>
class Agreeing {
public:
    explicit Agreeing(const MatchPlan& m) : m_(m) {}
    bool operator()(const unsigned char* at) const { return agrees(m_, at); }

private:
    const MatchPlan& m_;
};

template <class V>
class Agreeing<V, true> {
public:
    explicit Agreeing(const MatchPlan& m)
        : m_(m), short_(m.plen <= V::WIDTH), len_(V::first(m.plen)), pat_(V::load_masked(len_, m.pat)) {}

    bool operator()(const unsigned char* at) const {
        if (!short_) return agrees(m_, at);
        typename V::T t = V::load_masked(len_, at);
        if (m_.icase) t = V::add_where(t, V::at_most(V::sub(t, V::set1('A')), 'Z' - 'A'), V::set1(0x20));
        return V::bits(V::differ(t, pat_)) == 0;
    }

private:
    const MatchPlan& m_;
    bool short_;
    typename V::M len_;
    typename V::T pat_;
};

template <class V>
struct VectorFilter {
    // The leftmost match among the first starts, or -1 with *done the starts
    // it ruled out.
    static std::ptrdiff_t find(const MatchPlan& m, const unsigned char* text, std::size_t starts,
                               std::size_t* done) {
        constexpr int ROUND = V::WIDTH > 32 ? 2 * V::WIDTH : 64, MASKS = ROUND / 64;
        const typename V::T or1 = V::set1(case_bit(m.a1, m.b1)), or2 = V::set1(case_bit(m.a2, m.b2));
        const typename V::T c1 = V::or_(V::set1(m.a1), or1), c2 = V::or_(V::set1(m.a2), or2);
        const Agreeing<V> agree(m);
        const unsigned char* p1 = text + m.at1;
        const unsigned char* p2 = text + m.at2;
        std::size_t s = 0;
        // The filter in a loop with no call, which would cost its vectors
        // their registers.
        for (;;) {
            std::uint64_t found[MASKS] = {};
            for (; s + ROUND <= starts; s += ROUND) {
                std::uint64_t any = 0;
                for (int h = 0; h < ROUND / V::WIDTH; ++h) {
                    const std::size_t at = s + static_cast<std::size_t>(V::WIDTH * h);
                    const typename V::M e1 = V::eq(V::or_(V::load(p1 + at), or1), c1);
                    const typename V::M e2 = V::eq(V::or_(V::load(p2 + at), or2), c2);
                    found[V::WIDTH * h / 64] |= V::bits(V::and_(e1, e2)) << (V::WIDTH * h % 64);
                }
                for (const std::uint64_t f : found) any |= f;
                if (any != 0) break;
            }
            if (s + ROUND > starts) break;
            for (int g = 0; g < MASKS; ++g) {
                for (std::uint64_t mask = found[g]; mask; mask &= mask - 1) {
                    const std::size_t k = s + 64 * static_cast<std::size_t>(g) + static_cast<unsigned>(__builtin_ctzll(mask));
                    if (agree(text + k)) return static_cast<std::ptrdiff_t>(k);
                }
            }
            s += ROUND;
        }
        *done = s;
        return -1;
    }

private:
    static char case_bit(unsigned char a, unsigned char b) { return static_cast<char>(a == b ? 0 : 0x20); }
};

}  // namespace
}  // namespace vyk::scan

// The matcher's filter over a vector type Vec of 16 or 32 bytes: 64 starts a
// round, with one test for all of them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vyk/scan/matcher_plan.h"

namespace vyk::scan {
namespace {

inline std::ptrdiff_t first_agreeing(const MatchPlan& m, const unsigned char* text, std::size_t at, std::uint64_t mask);

char case_bit(unsigned char a, unsigned char b) { return static_cast<char>(a == b ? 0 : 0x20); }

// The leftmost match among the first starts, or -1 with *done the starts it
// ruled out.
std::ptrdiff_t find_vector(const MatchPlan& m, const unsigned char* text, std::size_t starts, std::size_t* done) {
    const Vec::T or1 = Vec::set1(case_bit(m.a1, m.b1)), or2 = Vec::set1(case_bit(m.a2, m.b2));
    const Vec::T c1 = Vec::or_(Vec::set1(m.a1), or1), c2 = Vec::or_(Vec::set1(m.a2), or2);
    const unsigned char* p1 = text + m.at1;
    const unsigned char* p2 = text + m.at2;
    std::size_t s = 0;
    // The filter in a loop with no call, which would cost its vectors their
    // registers.
    for (;;) {
        std::uint64_t mask = 0;
        for (; s + 64 <= starts; s += 64) {
            for (int h = 0; h < 64 / Vec::WIDTH; ++h) {
                const std::size_t at = s + static_cast<std::size_t>(Vec::WIDTH * h);
                const Vec::T e1 = Vec::eq(Vec::or_(Vec::load(p1 + at), or1), c1);
                const Vec::T e2 = Vec::eq(Vec::or_(Vec::load(p2 + at), or2), c2);
                mask |= Vec::bits(Vec::and_(e1, e2)) << (Vec::WIDTH * h);
            }
            if (mask != 0) break;
        }
        if (s + 64 > starts) break;
        const std::ptrdiff_t hit = first_agreeing(m, text, s, mask);
        if (hit >= 0) return hit;
        s += 64;
    }
    *done = s;
    return -1;
}

}  // namespace
}  // namespace vyk::scan

#define VYK_MATCH_VECTOR 1

// The record search's filter over a vector form V of RECORD_FILTER_STARTS
// bytes: a vector of starts at a time, on the pattern's first and last bytes.
#pragma once

#include "vyk/scan/record_filter.h"

namespace vyk::scan {
namespace {

template <class V>
struct RecordFilter {
    static_assert(V::WIDTH == RECORD_FILTER_STARTS);

    static int find(const std::int16_t* cmap, const unsigned char* pat, int plen, const unsigned char* str,
                    int slen) {
        const int first = cmap[pat[0]], last = cmap[pat[plen - 1]];
        const typename V::T f1 = V::set1(first), f2 = V::set1(other_case(cmap, first));
        const typename V::T l1 = V::set1(last), l2 = V::set1(other_case(cmap, last));
        const int starts = slen - plen + 1;
        const int middle = plen > 2 ? plen - 2 : 0;
        for (int at = 0; at < starts; at += V::WIDTH) {
            // The last vector overlaps the one before rather than reading past
            // the text; the starts it shares with it were already ruled out.
            const int base = at < starts - V::WIDTH ? at : starts - V::WIDTH;
            const typename V::T f = V::load(str + base), l = V::load(str + base + plen - 1);
            const typename V::M both =
                V::and_(V::or_(V::eq(f, f1), V::eq(f, f2)), V::or_(V::eq(l, l1), V::eq(l, l2)));
            auto mask = static_cast<unsigned>(V::bits(both)) & (~0u << (at - base));
            for (; mask; mask &= mask - 1) {
                const int k = base + __builtin_ctz(mask);
                if (agrees_folded(cmap, pat + 1, str + k + 1, middle)) return k;
            }
        }
        return -1;
    }

private:
    // The one byte other than f that cmap folds onto f (its capital when f is
    // a small letter and case is folded), or f itself.
    static unsigned char other_case(const std::int16_t* cmap, int f) {
        return f >= 'a' && f <= 'z' && cmap[f - 'a' + 'A'] == f ? static_cast<unsigned char>(f - 'a' + 'A')
                                                                 : static_cast<unsigned char>(f);
    }
};

}  // namespace
}  // namespace vyk::scan

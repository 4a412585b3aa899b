// The matcher written once for every form: a form's filter
// (matcher_vec_filter.h; NoFilter where there are no vectors) rules out the
// first starts, and those it leaves are tried one by one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "vyk/scan/matcher_plan.h"

namespace vyk::scan {
namespace {

inline unsigned char folded(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c; }

inline bool agrees(const MatchPlan& m, const unsigned char* at) {
    const auto n = static_cast<std::size_t>(m.plen);
    if (!m.icase) return std::memcmp(at, m.pat, n) == 0;
    for (std::size_t k = 0; k < n; ++k)
        if (folded(at[k]) != m.pat[k]) return false;
    return true;
}

inline std::ptrdiff_t find_scalar(const MatchPlan& m, const unsigned char* text, std::size_t from, std::size_t starts) {
    const auto at1 = static_cast<std::size_t>(m.at1), at2 = static_cast<std::size_t>(m.at2);
    for (std::size_t s = from; s < starts; ++s) {
        const unsigned char c1 = text[s + at1], c2 = text[s + at2];
        if ((c1 == m.a1 || c1 == m.b1) && (c2 == m.a2 || c2 == m.b2) && agrees(m, text + s))
            return static_cast<std::ptrdiff_t>(s);
    }
    return -1;
}

// The filter of a form without vectors: it rules out no start.
struct NoFilter {
    static std::ptrdiff_t find(const MatchPlan&, const unsigned char*, std::size_t, std::size_t*) { return -1; }
};

// The leftmost start s in [0, n) with s + plen <= n where the text stands,
// or -1; an empty text stands at 0. Filter::find gives the leftmost match
// among the first starts, or -1 with the starts it ruled out.
template <class Filter>
std::ptrdiff_t find_text(const MatchPlan& m, const unsigned char* text, std::size_t n) {
    const auto plen = static_cast<std::size_t>(m.plen);
    if (plen == 0) return 0;
    if (plen > n) return -1;
    const std::size_t starts = n - plen + 1;
    std::size_t done = 0;
    const std::ptrdiff_t hit = Filter::find(m, text, starts, &done);
    if (hit >= 0) return hit;
    return find_scalar(m, text, done, starts);
}

}  // namespace
}  // namespace vyk::scan

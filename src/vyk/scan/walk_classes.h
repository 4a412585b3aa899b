// What the walk's forms share: the bit masks of a 64-byte chunk, the classes
// of the bytes a record read treats specially, and a few bit operations.
#pragma once

#include <cstdint>

#include "vyk/scan/walk.h"

namespace vyk::walk {
namespace {

// The length of the blocks that PlainBlocks passes whole.
constexpr int PLAIN_BLOCK = 256;

// Bit k stands for byte k of a 64-byte chunk.
struct Masks {
    std::uint64_t ends = 0;      // line end or NUL
    std::uint64_t stops = 0;     // only a record read can judge its record
    std::uint64_t widening = 0;  // tab or backspace that does not stop, or a byte beyond ASCII in high_widens
};

// What each of the few bytes that a record read treats specially means for
// one search.
struct Classes {
    unsigned char line_end;
    // A NUL that is no line end is stored as a blank, as a bell is.
    bool cr_stops, cr_spared_before_lf, lf_stops, tab_stops, bell_stops, nul_ends, nul_stops;
    // A UTF-8 character's shown columns cut wrapped rows: its bytes are
    // counted as the tabs are.
    bool high_widens;

    explicit Classes(const Rules& r)
        : line_end(r.line_end),
          cr_stops(r.line_end != 13),
          cr_spared_before_lf(r.line_end == 10),
          lf_stops(r.line_end != 10),
          tab_stops(r.text_has_space && !r.tabs_widen),
          bell_stops(r.text_has_space),
          nul_ends(r.nul_ends),
          nul_stops(!r.nul_ends && r.text_has_space),
          high_widens(r.shown_rows && r.utf8) {}
};

inline std::uint64_t below(int bit) { return bit >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bit) - 1; }
inline int highest(std::uint64_t m) { return 63 - __builtin_clzll(m); }

// The lesser and the greater of two. The forms' files use no library
// templates: of the copies each file builds, the linker keeps one, which may
// be one built for a wider instruction set than the caller's.
template <typename T>
constexpr T lesser(T a, T b) {
    return b < a ? b : a;
}
template <typename T>
constexpr T greater(T a, T b) {
    return a < b ? b : a;
}

// Set bits, without a branch: where the count varies, a loop mispredicts.
inline int count_bits(std::uint64_t m) {
#if defined(__POPCNT__)
    return __builtin_popcountll(m);
#else
    m -= m >> 1 & 0x5555555555555555;
    m = (m & 0x3333333333333333) + (m >> 2 & 0x3333333333333333);
    m = (m + (m >> 4)) & 0x0F0F0F0F0F0F0F0F;
    return static_cast<int>((m * 0x0101010101010101) >> 56);
#endif
}

}  // namespace
}  // namespace vyk::walk

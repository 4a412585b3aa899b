#include "vyk/scan_walk.h"

#include <algorithm>
#include <cstring>

#include "vyk/byte_scan.h"
#include "vyk/reader.h"
#include "vyk/scan_isa.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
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

std::uint64_t below(int bit) { return bit >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bit) - 1; }
int highest(std::uint64_t m) { return 63 - __builtin_clzll(m); }

}  // namespace

#define WALK_AVX2 0
#define WALK_AVX512 0
namespace build_isa {
#include "vyk/scan_walk_chunks.inc"
}  // namespace build_isa
#undef WALK_AVX2
#undef WALK_AVX512

// The vector code wider where the processor has it; GCC alone takes a target
// for a stretch of code.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define WALK_AVX512 0
#if !defined(__AVX2__)
#define VYK_WALK_AVX2 1
#define WALK_AVX2 1
#pragma GCC push_options
#pragma GCC target("avx2,popcnt,bmi")
namespace avx2 {
#include "vyk/scan_walk_chunks.inc"
}  // namespace avx2
#pragma GCC pop_options
#undef WALK_AVX2
#endif
#undef WALK_AVX512
#if !defined(__AVX512BW__)
#define VYK_WALK_AVX512 1
#define WALK_AVX2 0
#define WALK_AVX512 1
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx2,popcnt,bmi")
namespace avx512 {
#include "vyk/scan_walk_chunks.inc"
}  // namespace avx512
#pragma GCC pop_options
#undef WALK_AVX2
#undef WALK_AVX512
#endif
#endif

Rules Rules::for_search(const unsigned char* pat, int plen) {
    Rules r;
    r.line_end = scan::line_end_byte(LINE_END_CHAR);
    r.text_has_space = plen > 0 && std::memchr(pat, ' ', static_cast<std::size_t>(plen)) != nullptr;
    r.wrap = WRAP_MODE != 0;
    r.width = SCREEN_WIDTH > 0 ? SCREEN_WIDTH : 1;
    return r;
}

std::int64_t walk(const unsigned char* text, std::int64_t base, std::int64_t from, std::int64_t to, const Rules& rules,
                  State& st) {
    [[maybe_unused]] const ScanIsa isa = scan_isa();
#ifdef VYK_WALK_AVX512
    if (isa == ScanIsa::avx512) return avx512::walk_span(text, base, from, to, rules, st);
#endif
#ifdef VYK_WALK_AVX2
    if (isa >= ScanIsa::avx2) return avx2::walk_span(text, base, from, to, rules, st);
#endif
    return build_isa::walk_span(text, base, from, to, rules, st);
}

}  // namespace vyk::walk

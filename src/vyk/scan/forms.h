// The scan's vector code as built for each instruction set, each form in a
// file of its own compiled for its set (sse2.cpp, avx2.cpp, avx512.cpp, and
// scalar.cpp where the processor has none of them). Only the dispatchers, by
// scan_isa(), call them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vyk/scan/matcher_plan.h"
#include "vyk/scan/walk.h"

namespace vyk::scan {

// Each form's functions, alike in all: the reader's block scans
// (byte_scan.h), the walk (walk.h) and the matcher's filter (matcher.h).
#define VYK_SCAN_FORM(set)                                                                                       \
    namespace set {                                                                                              \
    std::size_t copy_plain_run(unsigned char* dst, const unsigned char* src, std::size_t n, unsigned char lec); \
    std::ptrdiff_t last_line_end(const unsigned char* p, std::size_t n, unsigned char lec);                     \
    std::int64_t count_line_ends(const unsigned char* p, std::size_t n, unsigned char lec);                     \
    std::int64_t walk(const unsigned char* text, std::int64_t base, std::int64_t from, std::int64_t to,         \
                      const walk::Rules& rules, walk::State& st);                                               \
    std::ptrdiff_t find(const MatchPlan& plan, const unsigned char* text, std::size_t n);                       \
    }

#if defined(__x86_64__)
VYK_SCAN_FORM(sse2)
// The record search's filter (record_filter.h), on SSE2's vectors alone.
namespace sse2 {
int find_in_record(const std::int16_t* cmap, const unsigned char* pat, int plen, const unsigned char* str, int slen);
}
VYK_SCAN_FORM(avx2)
VYK_SCAN_FORM(avx512)
#else
VYK_SCAN_FORM(scalar)
#endif
#undef VYK_SCAN_FORM

}  // namespace vyk::scan

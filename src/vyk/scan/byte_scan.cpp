/*
 * Picks, on each call, the build of a block scan that fits the processor, as scan_isa() reports
 * it, and hands the arguments and the result through unchanged.
 */
#include "vyk/scan/byte_scan.h"

#include "vyk/scan/forms.h"
#include "vyk/scan/isa.h"

namespace vyk::scan {

std::size_t copy_plain_run(unsigned char* dst, const unsigned char* src, std::size_t n, unsigned char lec) {
#if defined(__x86_64__)
    switch (scan_isa()) {
        case ScanIsa::avx512: return avx512::copy_plain_run(dst, src, n, lec);
        case ScanIsa::avx2: return avx2::copy_plain_run(dst, src, n, lec);
        // SSE2 belongs to every x86-64 processor, so the call behind the switch needs no check of
        // its own.
        case ScanIsa::base: break;
    }
    return sse2::copy_plain_run(dst, src, n, lec);
#else
    return scalar::copy_plain_run(dst, src, n, lec);
#endif
}

std::ptrdiff_t last_line_end(const unsigned char* p, std::size_t n, unsigned char lec) {
#if defined(__x86_64__)
    switch (scan_isa()) {
        case ScanIsa::avx512: return avx512::last_line_end(p, n, lec);
        case ScanIsa::avx2: return avx2::last_line_end(p, n, lec);
        case ScanIsa::base: break;
    }
    return sse2::last_line_end(p, n, lec);
#else
    // Goes backwards from p[n - 1], so an empty range gives -1.
    return scalar::last_line_end(p, n, lec);
#endif
}

// With lec 0, which line_end_byte gives for a value outside 0 to 255, the NULs are what is
// counted.
std::int64_t count_line_ends(const unsigned char* p, std::size_t n, unsigned char lec) {
#if defined(__x86_64__)
    switch (scan_isa()) {
        case ScanIsa::avx512: return avx512::count_line_ends(p, n, lec);
        case ScanIsa::avx2: return avx2::count_line_ends(p, n, lec);
        case ScanIsa::base: break;
    }
    return sse2::count_line_ends(p, n, lec);
#else
    return scalar::count_line_ends(p, n, lec);
#endif
}

}  // namespace vyk::scan

/*
 * Copies the reader's settings into the rules of one search, and hands each walk to the form of
 * the scan that scan_isa() picks. The rules are a snapshot, so settings changed later reach a walk
 * only through a new for_search call.
 */
#include "vyk/scan/walk.h"

#include <cstring>

#include "vyk/reader.h"
#include "vyk/reader_steps.h"
#include "vyk/scan/byte_scan.h"
#include "vyk/scan/forms.h"
#include "vyk/scan/isa.h"

namespace vyk::walk {

Rules Rules::for_search(const unsigned char* pat, int plen) {
    Rules r;
    r.line_end = scan::line_end_byte(LINE_END_CHAR);
    r.nul_ends = TEXT_KIND.nul_ends_line;
    // The walk takes remainders by the tab stop, so zero or less becomes 1.
    r.tab_stop = TEXT_KIND.tab_stop > 0 ? TEXT_KIND.tab_stop : 1;
    r.record_max = TEXT_KIND.record_limit;
    // An empty text skips memchr and counts as holding no space.
    r.text_has_space = plen > 0 && std::memchr(pat, ' ', static_cast<std::size_t>(plen)) != nullptr;
    r.wrap = WRAP_MODE != 0;
    r.width = SCREEN_WIDTH > 0 ? SCREEN_WIDTH : 1;
    r.shown_rows = r.wrap && rows_cut_by_shown_columns();
    r.utf8 = TEXT_IS_UTF8 != 0;
    r.row_restart = TEXT_KIND.row_restart;
    return r;
}

std::int64_t walk(const unsigned char* text, std::int64_t base, std::int64_t from, std::int64_t to, const Rules& rules,
                  State& st) {
#if defined(__x86_64__)
    switch (scan_isa()) {
        case ScanIsa::avx512: return scan::avx512::walk(text, base, from, to, rules, st);
        case ScanIsa::avx2: return scan::avx2::walk(text, base, from, to, rules, st);
        // Leaves the switch for the SSE2 form below.
        case ScanIsa::base: break;
    }
    return scan::sse2::walk(text, base, from, to, rules, st);
#else
    return scan::scalar::walk(text, base, from, to, rules, st);
#endif
}

}  // namespace vyk::walk

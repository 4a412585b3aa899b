#include "vyk/scan/matcher.h"

#include <algorithm>
#include <cstring>

#include "vyk/scan/forms.h"

namespace vyk {

namespace {

unsigned char fold(unsigned char c, bool icase) {
    return icase && c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// The one other byte that the search takes as c: its other case when case is
// folded, else c itself.
unsigned char other_case(unsigned char c, bool icase) {
    if (!icase) return c;
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c - 'A' + 'a');
    return c;
}

// How often a byte (with its other case, when folded) turns up in ordinary
// text, roughly: the filter tests the two rarest bytes of the text, so that
// few starts pass it.
int commonness(unsigned char c, bool icase) {
    static constexpr char by_frequency[] = "etaoinshrdlcumwfgypbvkjxqz";
    if (c == ' ') return 255;
    const unsigned char small = fold(c, true);
    if (small >= 'a' && small <= 'z') {
        const int score = 200 - 7 * static_cast<int>(std::strchr(by_frequency, small) - by_frequency);
        return c == small || icase ? score : score / 4;
    }
    if (c >= '0' && c <= '9') return 40;
    if (std::strchr(".,;:-'\"()", c) && c != 0) return 35;
    if (c == '\t' || c == '\r' || c == '\n') return 100;
    return 10;
}

}  // namespace

int byte_commonness(unsigned char c, bool icase) { return commonness(c, icase); }

TextPiece rarest_unspaced_piece(const unsigned char* pat, int plen, bool icase) {
    // A run is judged as the filter would test it: by its two rarest bytes;
    // a single byte passes twice as often as its commonness says.
    TextPiece best;
    int best_score = 0;
    for (int at = 0; at < plen;) {
        if (pat[at] == ' ') {
            ++at;
            continue;
        }
        int end = at, rarest = 1000, second = 1000;
        for (; end < plen && pat[end] != ' '; ++end) {
            const int c = commonness(pat[end], icase);
            if (c < rarest) {
                second = rarest;
                rarest = c;
            } else if (c < second) {
                second = c;
            }
        }
        const int score = end - at == 1 ? 4 * rarest : rarest + second;
        if (best.len == 0 || score < best_score) {
            best = {at, end - at};
            best_score = score;
        }
        at = end;
    }
    return best;
}

ScanMatcher::ScanMatcher(const unsigned char* pat, int plen, bool icase)
    : isa_(scan_isa()) {
    plan_.plen = std::clamp(plen, 0, scan::MatchPlan::CAPACITY);
    plan_.icase = icase;
    for (int k = 0; k < plan_.plen; ++k) plan_.pat[k] = fold(pat[k], icase);
    if (plan_.plen == 0) return;
    // The rarest position first, then the rarest other one, preferring a
    // byte of another value so the two tests do not say the same.
    auto score = [&](int k) { return commonness(plan_.pat[k], icase); };
    plan_.at1 = 0;
    for (int k = 1; k < plan_.plen; ++k)
        if (score(k) < score(plan_.at1)) plan_.at1 = k;
    auto rarest_other = [&](bool other_value) {
        int best = -1;
        for (int k = 0; k < plan_.plen; ++k) {
            if (k == plan_.at1 || (other_value && plan_.pat[k] == plan_.a1)) continue;
            if (best < 0 || score(k) < score(best)) best = k;
        }
        return best;
    };
    plan_.a1 = plan_.pat[plan_.at1];
    plan_.at2 = rarest_other(true);
    if (plan_.at2 < 0) plan_.at2 = rarest_other(false);
    if (plan_.at2 < 0) plan_.at2 = plan_.at1;
    plan_.b1 = other_case(plan_.a1, icase);
    plan_.a2 = plan_.pat[plan_.at2];
    plan_.b2 = other_case(plan_.a2, icase);
}

std::ptrdiff_t ScanMatcher::find(const unsigned char* text, std::size_t n) const {
#if defined(__x86_64__)
    switch (isa_) {
        case ScanIsa::avx512: return scan::avx512::find(plan_, text, n);
        case ScanIsa::avx2: return scan::avx2::find(plan_, text, n);
        case ScanIsa::base: break;
    }
    return scan::sse2::find(plan_, text, n);
#else
    return scan::scalar::find(plan_, text, n);
#endif
}

}  // namespace vyk

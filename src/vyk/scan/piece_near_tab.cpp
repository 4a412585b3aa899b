#include "vyk/scan/piece_near_tab.h"

#include <cstring>

namespace vyk {

PieceNearTab::PieceNearTab(const unsigned char* pat, int plen, bool icase)
    : piece_(rarest_unspaced_piece(pat, plen, icase)),
      matcher_(pat + piece_.at, piece_.len, icase),
      reach_(static_cast<std::size_t>(plen)) {}

std::ptrdiff_t PieceNearTab::find(const unsigned char* text, std::size_t from, std::size_t n) const {
    const auto len = static_cast<std::size_t>(piece_.len);
    // The piece and the tabs are sought in turn, each from past the other,
    // so that a piece common in the text costs little where tabs are rare
    // and the reverse.
    for (std::size_t at = from; at + len <= n;) {
        const std::ptrdiff_t r = matcher_.find(text + at, n - at);
        if (r < 0) return -1;
        const std::size_t s = at + static_cast<std::size_t>(r);
        if (s < reach_ || s + reach_ > n) return static_cast<std::ptrdiff_t>(s);
        const std::size_t lo = s - reach_ + 1;
        const void* tab = std::memchr(text + lo, '\t', n - lo);
        if (!tab) {
            // Only starts whose stretch runs on past n are left.
            at = n - reach_ + 1;
            continue;
        }
        const std::size_t t = static_cast<std::size_t>(static_cast<const unsigned char*>(tab) - text);
        if (t < s + reach_) return static_cast<std::ptrdiff_t>(s);
        at = t - reach_ + 1;
    }
    return -1;
}

}  // namespace vyk

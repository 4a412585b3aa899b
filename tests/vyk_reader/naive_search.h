// The leftmost occurrence found the slow, obvious way, for checking the
// matcher: A-Z fold to a-z when icase is set, nothing else folds.
#pragma once

#include <string>

namespace qxtest {

inline unsigned char fold_ascii(unsigned char c, bool icase) {
    return icase && c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

inline int naive_search(const std::string& pat, const std::string& text, bool icase) {
    if (pat.size() > text.size()) return -1;
    for (std::size_t at = 0; at + pat.size() <= text.size(); ++at) {
        std::size_t k = 0;
        while (k < pat.size() && fold_ascii(static_cast<unsigned char>(text[at + k]), icase) ==
                                     fold_ascii(static_cast<unsigned char>(pat[k]), icase))
            ++k;
        if (k == pat.size()) return static_cast<int>(at);
    }
    return -1;
}

}  // namespace qxtest

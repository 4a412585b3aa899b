// The viewer's matcher and the search state shared by the find command and
// the painter: a Boyer-Moore-Horspool search whose comparisons go through a
// folding table, so one routine serves the exact and the case-blind search.
#pragma once

#include <array>

namespace vyk {

constexpr int SEARCH_ARG_SIZE = 81;

extern std::array<char, SEARCH_ARG_SIZE> SEARCH_ARG;  // NUL-terminated search text
extern int IGNORE_CASE;  // 1: A-Z match a-z (F); 0: exact (S)
extern int SEARCH_FLAG;  // 0 idle; 1 while the file is scanned; 2 from a hit to its repaint

// Builds the folding and shift tables for the plen bytes at pat; a non-zero
// icase folds A-Z to a-z (no other byte is folded).
void SEARCH_SETUP(const unsigned char* pat, int plen, int icase);
// Offset of the leftmost occurrence of pat in the first slen bytes of str, or
// -1; 0 for an empty pattern. The tables must come from SEARCH_SETUP for pat.
int SEARCH(const unsigned char* pat, int plen, const unsigned char* str, int slen);

}  // namespace vyk

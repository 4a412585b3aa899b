// The viewer's matcher and the search state shared by the find command and
// the painter: a Boyer-Moore-Horspool search whose comparisons go through a
// folding table, so one routine serves the exact and the case-blind search.
#pragma once

#include "vyk/state.h"

namespace vyk {

// Builds the folding and shift tables for the plen bytes at pat; a non-zero
// icase folds A-Z to a-z (no other byte is folded).
void SEARCH_SETUP(const unsigned char* pat, int plen, int icase);
// Offset of the leftmost occurrence of pat in the first slen bytes of str, or
// -1; 0 for an empty pattern. The tables must come from SEARCH_SETUP for pat.
int SEARCH(const unsigned char* pat, int plen, const unsigned char* str, int slen);

}  // namespace vyk

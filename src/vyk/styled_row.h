// A row of the pager's styled text: each character in the colours its
// escapes and overstrikes give it, the escapes themselves taking no column.
#pragma once

#include <cstddef>
#include <vector>

#include "vyk/shown_search.h"

namespace vyk {

// The pager's text where no escape colours it: light grey on the viewer's
// background.
unsigned char styled_text_attr();

// The cells of the line s[0, n) from shown column `skip` on, at most `width`
// of them, into row (glyph, attribute pairs, 2 * width bytes); returns how
// many. The characters of the shown text in `reversed` show their colours
// swapped; so does a byte that is no UTF-8. A wide character cut by the left
// edge shows as blanks; one the right edge would cut is left out.
std::size_t styled_cells(const unsigned char* s, std::size_t n, std::size_t skip, std::size_t width,
                         const std::vector<TextSpan>& reversed, unsigned char* row);

// The PC shows a marked cell with its colours swapped.
unsigned char swapped_colours(unsigned char attr);

}  // namespace vyk

// A row of the pager's styled text: each character in the colours its
// escapes and overstrikes give it, the escapes themselves taking no column.
#pragma once

#include <cstddef>
#include <vector>

#include "vyk/ansi/style.h"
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
// The text starts in the colours of `style`.
std::size_t styled_cells(const unsigned char* s, std::size_t n, std::size_t skip, std::size_t width,
                         const std::vector<TextSpan>& reversed, unsigned char* row, const ansi::Style& style = {});

// A wrapped row of styled text read from the row's own start: the shown
// columns of its first character's bytes that the row before showed, and the
// colours it starts in.
struct StyledRowCarry {
    std::size_t skip = 0;
    ansi::Style style{};
};
// Where the row that s[0, n) starts with ends: `next`, the first byte of the
// next row (n when the row runs to the end), the columns from s[0] to it
// (less its skip) and what the next row carries. A row holds `width` shown
// columns; a forward move's blanks may go on in the next row, but no row
// starts in the run it began with. A tab the edge cuts fills the row, and
// the next row starts at the tab (its stops count from each row's start).
// With raw_of, the stored characters that share a raw_of are one run (a
// tab's spaces).
struct StyledRowCut {
    std::size_t next = 0, columns = 0;
    StyledRowCarry carry;
};
StyledRowCut styled_row_cut(const unsigned char* s, std::size_t n, const StyledRowCarry& from, std::size_t width,
                            const int* raw_of);

// Where the wrapped rows of the styled line s[0, n) start: each row's first
// character (its byte in the line) and its shown column, every row holding
// `width` shown columns, a wide character that the edge would cut on the next.
struct StyledRowStart {
    std::size_t offset, column;
};
void styled_row_starts(const unsigned char* s, std::size_t n, std::size_t width, std::vector<StyledRowStart>& out);

// The rows of a styled line, as styled_row_starts cuts them.
int styled_row_count(const unsigned char* s, std::size_t n, std::size_t width);

// The rows of the line whose own bytes, with no escape or backspace in
// them, are raw[0, n), cut as styled_row_cut cuts them: a character that
// would pass the edge starts the next row, a tab there too, its stop then
// counted from that row's start.
int plain_row_count(const unsigned char* raw, std::size_t n, std::size_t width, int tab_stop);

// Whether the wrapped rows of the stored line s[0, n) are cut by shown
// columns: styled text that is not read raw.
bool wrapped_by_shown_columns(const unsigned char* s, std::size_t n);

// The PC shows a marked cell with its colours swapped.
unsigned char swapped_colours(unsigned char attr);

}  // namespace vyk

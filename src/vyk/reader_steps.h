// The reader's inner steps, shared by its units and by no one else.
#pragma once

#include <cstdint>

#include "vyk/state.h"

namespace vyk {

// File offset before which the forward reads stop (a row that a long line's
// restart cuts), the most a file can hold when none.
inline std::int64_t ROW_RAW_LIMIT = INT64_MAX;

// Files opened by open_reader: what a step learnt of one file holds only
// while the count stays.
inline std::int64_t READER_OPENINGS = 0;

// Reads up to `stop` characters as a record or a display line is read, never
// storing at or beyond cap; returns their count, or -1 at the end of the
// file. With raw_of, raw_of[i] is how many bytes the read passed before the
// one that gave out[i].
int read_text(unsigned char* out, int cap, int stop, bool display_line, int* raw_of);

// Reads on in the line from `column` as a record read goes on past STRING:
// at most cap characters stored, a tab's spaces never cut; their count, or
// -1 at the end of the file. raw_of as for read_text.
int read_from_column(unsigned char* out, int cap, std::int64_t column, int* raw_of);

// Passes over a styled line from the position, its start, until `until`
// shown columns are passed or the line ends: where it stopped (never inside
// a character, a tab or a forward move; the zero-column marks of the last
// character passed), the colours there, whether the line end was read and
// whether the file ended before it.
struct StyledPass {
    std::int64_t column = 0;
    ansi::Style style{};
    bool ended = false, at_end = false;
};
StyledPass pass_styled_columns(std::int64_t until);

// Puts a display line found by other means into buff as a read leaves one
// (text of len bytes, NULs behind it), so string_length() tells its length.
void store_line(char* buff, int max_chars, const unsigned char* text, int len);

// Steps back to the first byte of the line the position is in; returns the
// bytes passed over, all of them or only those taking room.
std::int64_t back_to_record_start(bool count_all);

// FGETLINE and FPREVLINE for wrapped UTF-8 text whose escapes show as their
// glyphs (the styled text's rows are cut as any styled text's): rows of 80 display columns
// that never split a character, the same rows that the painter draws of a
// record read from the start of its line.
int utf8_next_row(char* buff, int max_chars);
int utf8_prev_row();

// Whether wrapped rows are cut where the shown text fills them, tabs
// stopping by each row's own columns: the pager's text, escapes styling it,
// in either encoding.
inline bool rows_cut_by_shown_columns() { return TEXT_KIND.escapes_style && TEXT_KIND.row_restart > 0; }

// Whether the last read_text widened a tab.
inline bool READ_WIDENED_TAB = false;

// A display line read as FGETLINE reads one of code page 437 text.
int read_display_line(char* buff, int max_chars);

// FGETLINE and FPREVLINE for text whose lines may have any length
// (TextKind::row_restart): the rows of a line longer than the restart start
// afresh at each multiple of it in the file, so that a step back reads no
// further than two restarts back, however long the line.
int long_line_next_row(char* buff, int max_chars);
int long_line_prev_row();

// The wrapped rows that the steps find in the line from `from` to `to` (its
// end), no longer than TEXT_KIND.row_restart; the reader is left at `to`.
// LINES_READ stays.
int styled_rows_in_line(std::int64_t from, std::int64_t to);

}  // namespace vyk

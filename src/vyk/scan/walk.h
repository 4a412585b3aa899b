// The fast search's walk over raw file bytes: it counts the records and
// display lines that record reads from a record start would have counted, 64
// bytes at a time, and stops at the first byte whose record only a record
// read can judge.
//
// A record read stores plain bytes as they are, so most records need no
// read: a record holds the text only where the raw bytes hold it, unless the
// read drops a byte inside it (a CR or LF that is not the line end, but for
// a CR right before the LF line end, which drops harmlessly), or widens one
// into spaces the text may hold (tab, bell, a NUL that is no line end).
// Those bytes stop the walk. The walk counts the characters a record
// stores as the read would, tabs to the next tab stop and leading backspaces
// dropped, for the display lines of wrap mode and the cut of a long line at
// the record limit. Where wrapped rows are cut by shown columns (the pager's
// text), it counts each line's rows as the reader cuts them instead: tabs
// stop from their row's start, and in UTF-8 each character beyond ASCII
// takes its shown columns.
#pragma once

#include <cstdint>

namespace vyk::walk {

// Which bytes the walk treats how, for one search.
struct Rules {
    unsigned char line_end = 10;  // LINE_END_CHAR
    bool nul_ends = true;         // NUL ends a record too; else it is stored as a blank
    int tab_stop = 4;             // at least 1
    std::int64_t record_max = 999;  // characters a record holds at most
    bool text_has_space = false;  // tabs and bells then may make a match
    // Tabs counted though the text has a space: the scan then stops instead
    // at each record that holds a piece of the text with no space in it,
    // which any record holding the text once its tabs are widened holds too.
    bool tabs_widen = false;
    bool wrap = false;            // WRAP_MODE: records count as display lines
    unsigned width = 80;          // SCREEN_WIDTH, at least 1
    // Rows cut by shown columns, tabs stopping from their row's start; a
    // backspace then stops the walk (it styles the text).
    bool shown_rows = false;
    bool utf8 = false;            // with shown_rows: bytes beyond ASCII are UTF-8
    // With shown_rows: a line this long has its rows restarted by the
    // reader, which the walk leaves to it once a tab or such a character
    // stands in the line.
    std::int64_t row_restart = 0;

    // The rules for the reader's state as it stands and a text of plen bytes.
    static Rules for_search(const unsigned char* pat, int plen);
};

// Where the walk stands: the record start that a record read would begin at
// next, and what was counted since the walk began.
struct State {
    std::int64_t record_start = 0;
    // Characters the record stores beyond one a byte so far: tab spaces, less
    // the backspaces dropped at its start.
    std::int64_t extra = 0;
    std::int64_t records = 0;
    std::int64_t lines = 0;
    // With shown_rows, the open record's rows counted up to offset shown_to:
    // those before its last row, and that row's shown columns. None were
    // counted while shown_to is before record_start.
    std::int64_t shown_to = 0;
    std::int64_t rows_before = 0;
    std::int64_t row_columns = 0;
};

// Walks, on the vectors of scan_isa(), the bytes of file offsets [from, to),
// found at text[offset - base];
// text[to - base] must be readable and hold the next byte of the file, or
// any byte other than a line feed when the file ends at `to`, and 64 bytes
// from there on readable. Returns the offset of the first byte that a record
// read must judge, or -1 when it walked to `to`. Every record ended before
// the stop is counted in `st`.
std::int64_t walk(const unsigned char* text, std::int64_t base, std::int64_t from, std::int64_t to, const Rules& rules,
                  State& st);

}  // namespace vyk::walk

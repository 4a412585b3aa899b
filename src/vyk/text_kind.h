// The two kinds of text the viewer reads: the loader's DOS text (the first
// block's line end, NUL ending a record too, records of 999 characters, tabs
// of 4) and the pager's Linux text (line feeds, NUL a character, lines of any
// length, tabs of 8). The viewer is given one and asks it; nothing else in
// the reader, the painter or the scan tells the two apart.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vyk {

// Where a file's lines end, told from its first bytes.
enum class LineEndRule {
    first_block,  // a line feed in the first block (up to a NUL), else CR
    line_feed,    // a line feed, unless the sample holds CRs and no line feed
};

// The record of a line of any length.
constexpr std::int64_t ANY_LENGTH = INT64_MAX / 16;

struct TextKind {
    LineEndRule line_end_rule = LineEndRule::first_block;
    bool nul_ends_line = true;           // else a NUL is stored as a blank
    std::int64_t record_limit = 999;     // characters a record holds at most
    int tab_stop = 4;
    // Wrapped rows of a line longer than this start afresh at each file
    // offset that is a multiple of it; 0: rows run from the line's start.
    std::int64_t row_restart = 0;
    // ESC sequences and overstrikes style the text (colours, bold,
    // underline) and show as nothing; else they show as their glyphs.
    bool escapes_style = false;

    // The line-end byte (10 or 13) for a file whose first bytes are
    // sample[0, n): the first block under first_block, the whole sample
    // under line_feed.
    int line_end_for(const unsigned char* sample, std::size_t n) const;
    // Whether c ends a record whose line end is line_end.
    bool ends_line(int c, int line_end) const { return c == line_end || (c == 0 && nul_ends_line); }
    // Whether a line is one record however long (STRING then holds a part).
    bool any_length() const { return record_limit >= ANY_LENGTH; }
    // Spaces a tab stores when `stored` characters come before it.
    int tab_spaces(std::int64_t stored) const { return tab_stop - static_cast<int>(stored % tab_stop); }
    // The same for a tab after the characters stored[0, n) of a read that
    // started at `column`: what escapes and overstrikes hide takes no column.
    int tab_spaces_after(const unsigned char* stored, std::size_t n, std::int64_t column) const;
};

// Where the pager's wrapped rows of a long line start afresh.
constexpr std::int64_t ROW_RESTART = 64 * 1024;
// Tab stops the pager accepts.
constexpr int MAX_TAB_STOP = 64;

inline constexpr TextKind DOS_TEXT{};
inline constexpr TextKind linux_text(int tab_stop, bool escapes_style = true) {
    return {LineEndRule::line_feed, false, ANY_LENGTH, tab_stop, ROW_RESTART, escapes_style};
}

}  // namespace vyk

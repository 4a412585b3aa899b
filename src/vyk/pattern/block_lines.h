// The lines of a block of text that may hold a match of an expression: the
// block is matched whole, and a line alone only where a match ran on past
// its line end. A line the record reads store otherwise than its bytes
// stand (a byte of `judged` in it) is one that may, for them to judge.
#pragma once

#include <cstddef>
#include <string>

#include "vyk/pattern/text_pattern.h"

namespace vyk {

class BlockLines {
public:
    // pattern must match blocks (TextPattern::matches_blocks). lone_cr: a
    // CR not before a line feed is judged too.
    BlockLines(const TextPattern& pattern, std::string judged, bool lone_cr);
    // For the text on view. walked: for the fast scan, whose walk stops at
    // the bytes that widen or drop out of the records itself (walk.h).
    static BlockLines for_text(const TextPattern& pattern, bool walked);

    // In text[0, n), lines ending in line feeds (text[0] starts a line or is
    // before from): the start of the first line that may hold a match
    // starting in [from, to), from itself for a line that began before it;
    // -1 for none. line_end: whether text ends a line.
    std::ptrdiff_t first(const unsigned char* text, std::size_t n, std::size_t from, std::size_t to,
                         bool line_end) const;
    // The start of the last line of text[from, n), which are whole lines,
    // that may hold a match; -1 for none.
    std::ptrdiff_t last(const unsigned char* text, std::size_t n, std::size_t from) const;

private:
    // The first line with a match starting in [p, to), as first(); its end in *end.
    std::ptrdiff_t matched_line(const unsigned char* text, std::size_t n, std::size_t p, std::size_t to,
                                bool line_end, std::size_t* end) const;
    bool line_alone_holds(const unsigned char* text, std::size_t n, std::size_t line, std::size_t from,
                          std::size_t end) const;
    // Offsets of the first and last judged byte in text[from, to), or to / -1.
    std::size_t first_judged(const unsigned char* text, std::size_t from, std::size_t to) const;
    std::ptrdiff_t last_judged(const unsigned char* text, std::size_t from, std::size_t to) const;

    const TextPattern& pattern_;
    std::string judged_;
    bool lone_cr_;
};

}  // namespace vyk

// The lines of a block of text that may hold a match of an expression: the
// block is matched whole (with its tabs widened, for one that may take their
// spaces), and a line alone only where a match ran on past its line end. A
// line the record reads store otherwise than its bytes stand (a byte of
// `judged` in it) is one that may, for them to judge.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "vyk/pattern/text_pattern.h"

namespace vyk {

class BlockLines {
public:
    // pattern must match blocks (TextPattern::matches_blocks). lone_cr: a
    // CR not before a line feed is judged too.
    BlockLines(const TextPattern& pattern, std::string judged, bool lone_cr, bool widen_tabs);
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
    // first() keeps the lines it widened for the next call on the same
    // text: the bytes there changed.
    void forget() const { widened_text_ = nullptr; }

private:
    // The first line with a match starting in [p, to), as first(); its end in *end.
    std::ptrdiff_t matched_line(const unsigned char* text, std::size_t n, std::size_t p, std::size_t to,
                                bool line_end, std::size_t* end) const;
    bool line_alone_holds(const unsigned char* text, std::size_t n, std::size_t line, std::size_t from,
                          std::size_t end) const;
    // Offsets of the first and last judged byte in text[from, to), or to / -1.
    std::size_t first_judged(const unsigned char* text, std::size_t from, std::size_t to) const;
    std::ptrdiff_t last_judged(const unsigned char* text, std::size_t from, std::size_t to) const;

    // Makes shown_ the whole lines text[from, n) with their tabs widened:
    // false, for the record reads to judge, where from starts no line.
    bool widen(const unsigned char* text, std::size_t n, std::size_t from) const;
    // The start in text of the line starting at `at` in shown_.
    std::size_t raw_line(std::size_t at) const;
    // Where the line starting at `from` in text starts in shown_, while
    // shown_ holds it; else -1.
    std::ptrdiff_t shown_line(const unsigned char* text, std::size_t n, std::size_t from) const;

    const TextPattern& pattern_;
    std::string judged_;
    bool lone_cr_;
    bool widen_tabs_;
    mutable std::vector<unsigned char> shown_;
    mutable std::vector<std::size_t> shown_starts_, raw_starts_;
    mutable const unsigned char* widened_text_ = nullptr;
    mutable std::size_t widened_n_ = 0;
};

}  // namespace vyk

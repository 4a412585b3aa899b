// A styled line's text as it is shown, for the searches: the bytes of its
// characters, escapes and overstruck characters left out, a cursor move
// forward as the blanks it leaves, with the way back from each byte of it to
// the line's own bytes, where a match is placed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vyk/ansi/line_pieces.h"

namespace vyk::ansi {

// The most columns one cursor move forward (ESC[nC) leaves blank.
constexpr int FORWARD_LIMIT = 1024;

struct ShownText {
    std::string text;
    // A stretch of text: from text[shown] on, the line's bytes from `source`
    // on, or blanks that all come from the escape of escape_length bytes at
    // `source`.
    struct Run {
        std::size_t shown, source;
        bool blanks;
        std::size_t escape_length;
    };
    std::vector<Run> runs;

    // The line's byte that text[at] shows (at < text.size()).
    std::size_t source_of(std::size_t at) const;
    // Where the line's bytes that text[from, to) shows end (0 < to <=
    // text.size()): they are [source_of(from), source_end_of(to)).
    std::size_t source_end_of(std::size_t to) const;
};

// The shown text of s[0, n) into out (its buffers reused).
void read_shown_text(const unsigned char* s, std::size_t n, Encoding encoding, ShownText& out);

// The columns a control sequence moves the cursor forward: 0 for any other
// sequence.
int forward_columns(const unsigned char* s, const Escape& e);

}  // namespace vyk::ansi

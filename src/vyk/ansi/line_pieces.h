// A pager's line as the pieces its bytes make: text, escape sequences and
// overstrikes (c BS c bold, _ BS c underlined, as man pages are printed).
// The painter's cells and the searches' text are both read from these, so
// what is shown and what is found agree.
#pragma once

#include <cstddef>

#include "vyk/ansi/escape.h"

namespace vyk::ansi {

enum class Encoding { cp437, utf8 };

// Whether s[0, n) holds an ESC or a BS: a line without either is plain text
// and goes the plain way.
bool has_styling(const unsigned char* s, std::size_t n);

struct Piece {
    enum Kind { text, escape, overstrike } kind;
    std::size_t begin, end;  // the piece's bytes in the line
    // An overstrike: the character that shows, and how.
    std::size_t shown_begin, shown_end;
    bool bold, underline;
    Escape sequence;  // an escape's
};

// Reads the pieces of a line in order. A lone ESC or BS is a text piece of
// its own, shown as its glyph. 8-bit controls are text: 9Bh is a glyph.
class LinePieces {
public:
    LinePieces(const unsigned char* s, std::size_t n, Encoding encoding);
    // The next piece; false at the line's end.
    bool next(Piece& piece);

private:
    std::size_t char_length(std::size_t at) const;
    std::size_t char_start_before(std::size_t at, std::size_t floor) const;
    std::size_t next_special(std::size_t from);
    bool read_overstrike(std::size_t first, Piece& piece) const;

    const unsigned char* s_;
    std::size_t n_;
    Encoding encoding_;
    std::size_t at_ = 0;
    // The next ESC and BS at or after some place, found once each.
    std::size_t next_esc_ = 0, next_bs_ = 0;
    bool esc_known_ = false, bs_known_ = false;
};

}  // namespace vyk::ansi

// A pager's line as the characters it shows, each with its PC attribute:
// SGR colours, bold and underline from escapes and overstrikes, every other
// escape read past. The colours start afresh at each line.
#pragma once

#include <cstddef>
#include <vector>

#include "vyk/ansi/line_pieces.h"
#include "vyk/ansi/style.h"

namespace vyk::ansi {

struct StyledChar {
    std::size_t offset;       // where its bytes start in the line (a forward move's blank: the escape's)
    std::size_t text_at;      // where it starts in the line's ShownText
    unsigned char length;     // its bytes in the line; 0 for a forward move's blank
    unsigned char glyph;      // the code page 437 glyph; REPLACEMENT_GLYPH for a character it lacks
    unsigned char attr;       // the PC attribute
    unsigned char columns;    // 1; 2 for a wide character, 0 for a combining mark (UTF-8)
    bool invalid;             // a byte that is not UTF-8, shown as its own glyph
    std::size_t from;         // where a read must start to give it again: an overstrike's first byte
};

// Reads a line's characters one at a time, so a painter stops where its row
// is full. default_attr is the pager text's: light grey (07h) on the
// viewer's background.
class StyledReader {
public:
    // `style`: the SGR state the text starts in, for a part of a line read
    // on from where an earlier part left its colours.
    StyledReader(const unsigned char* s, std::size_t n, Encoding encoding, unsigned char default_attr,
                 const Style& style = {});
    // The next character; false at the line's end.
    bool next(StyledChar& c);
    // The SGR state after the escapes read so far.
    const Style& style() const { return style_; }

private:
    bool start_piece();
    StyledChar decode(std::size_t at, std::size_t end, unsigned char attr) const;

    const unsigned char* s_;
    Encoding encoding_;
    Rendering rendering_;
    LinePieces pieces_;
    Style style_;
    Piece piece_{};
    std::size_t at_ = 0, end_ = 0;  // the text left in the piece at hand
    int blanks_ = 0;                // a forward move's blanks left
    unsigned char piece_attr_ = 0;
    std::size_t text_at_ = 0;
};

// Every character of a line into out (its buffer reused).
void read_styled_line(const unsigned char* s, std::size_t n, Encoding encoding, unsigned char default_attr,
                      std::vector<StyledChar>& out);

}  // namespace vyk::ansi

/*
 * Turns one line of terminal text into characters with PC attributes, one a call. A call to next
 * hands out a waiting blank or decodes from the piece at hand; when neither is left, start_piece
 * pulls pieces, folding SGR sequences into the running style, until one shows something. The
 * attribute is worked out once for a piece, as the style changes only between pieces.
 */
#include "vyk/ansi/styled_line.h"

#include "vyk/ansi/shown_text.h"
#include "vyk/utf8_text.h"

namespace vyk::ansi {

StyledReader::StyledReader(const unsigned char* s, std::size_t n, Encoding encoding, unsigned char default_attr,
                           const Style& style)
    : s_(s), encoding_(encoding), rendering_{default_attr, true, false}, pieces_(s, n, encoding), style_(style) {}

StyledChar StyledReader::decode(std::size_t at, std::size_t end, unsigned char attr) const {
    // An overstrike's bold or underline comes from the whole piece, so a second read has to begin
    // at its first byte, not at the character shown.
    const std::size_t from = piece_.kind == Piece::overstrike ? piece_.begin : at;
    if (encoding_ == Encoding::cp437 || s_[at] < 0x80) return {at, text_at_, 1, s_[at], attr, 1, false, from};
    const Utf8Char c = text_char_at(s_ + at, end - at);
    if (!c.valid) return {at, text_at_, 1, s_[at], attr, 1, true, from};
    const int glyph = cp437_byte(c.code);
    return {at,
            text_at_,
            static_cast<unsigned char>(c.length),
            glyph < 0 ? REPLACEMENT_GLYPH : static_cast<unsigned char>(glyph),
            attr,
            static_cast<unsigned char>(display_columns(c.code)),
            false,
            from};
}

// Takes pieces until one that shows something; false at the line's end.
bool StyledReader::start_piece() {
    while (pieces_.next(piece_)) {
        if (piece_.kind == Piece::text) {
            at_ = piece_.begin, end_ = piece_.end;
            piece_attr_ = attribute(style_, rendering_);
            return true;
        }
        if (piece_.kind == Piece::overstrike) {
            // A copy, so that the overstrike's bold and underline end with it and do not leak into
            // the text after.
            Style struck = style_;
            struck.bold = struck.bold || piece_.bold;
            struck.underline = struck.underline || piece_.underline;
            at_ = piece_.shown_begin, end_ = piece_.shown_end;
            piece_attr_ = attribute(struck, rendering_);
            return true;
        }
        const Escape& e = piece_.sequence;
        const unsigned char* seq = s_ + piece_.begin;
        if (e.kind == EscapeKind::csi && e.plain && e.final == 'm') {
            apply_sgr(style_, read_params(seq + e.params_begin, e.params_end - e.params_begin));
        } else if (const int columns = forward_columns(seq, e); columns > 0) {
            // The cells a cursor move passes over keep the screen's colours.
            blanks_ = columns;
            // at_ and end_ stay as they are: the text before is used up by now, so next comes back
            // here once the blanks are spent.
            piece_attr_ = rendering_.default_attr;
            return true;
        }
    }
    return false;
}

bool StyledReader::next(StyledChar& c) {
    if (blanks_ == 0 && at_ >= end_ && !start_piece()) return false;
    if (blanks_ > 0) {
        --blanks_;
        // A blank has length 0 yet takes one place in the shown text: three blanks from text_at 5
        // get 5, 6 and 7, all with the escape's offset.
        c = {piece_.begin, text_at_++, 0, ' ', piece_attr_, 1, false, piece_.begin};
        return true;
    }
    c = decode(at_, end_, piece_attr_);
    at_ += c.length;
    text_at_ += c.length;
    return true;
}

void read_styled_line(const unsigned char* s, std::size_t n, Encoding encoding, unsigned char default_attr,
                      std::vector<StyledChar>& out) {
    out.clear();
    StyledReader reader(s, n, encoding, default_attr);
    for (StyledChar c; reader.next(c);) out.push_back(c);
}

}  // namespace vyk::ansi

#include "vyk/ansi/line_pieces.h"

#include <cstring>

#include "vyk/utf8_text.h"

namespace vyk::ansi {

namespace {

std::size_t find_byte(const unsigned char* s, std::size_t from, std::size_t n, unsigned char b) {
    if (from >= n) return n;
    const void* p = std::memchr(s + from, b, n - from);
    return p == nullptr ? n : static_cast<std::size_t>(static_cast<const unsigned char*>(p) - s);
}

bool special(unsigned char b) { return b == ESC || b == BS; }

}  // namespace

bool has_styling(const unsigned char* s, std::size_t n) {
    // The C library's vectorised search, twice, beat one pass a word at a
    // time for both bytes even on short lines.
    return n > 0 && (std::memchr(s, ESC, n) != nullptr || std::memchr(s, BS, n) != nullptr);
}

LinePieces::LinePieces(const unsigned char* s, std::size_t n, Encoding encoding)
    : s_(s), n_(n), encoding_(encoding) {}

std::size_t LinePieces::char_length(std::size_t at) const {
    if (encoding_ == Encoding::cp437) return 1;
    return static_cast<std::size_t>(text_char_at(s_ + at, n_ - at).length);
}

// Where the character that ends at `at` starts, no earlier than floor.
std::size_t LinePieces::char_start_before(std::size_t at, std::size_t floor) const {
    if (encoding_ == Encoding::utf8)
        for (std::size_t back = 2; back <= 4 && at >= floor + back; ++back) {
            if ((s_[at - back + 1] & 0xC0) != 0x80) break;
            if (text_char_at(s_ + at - back, back).length == static_cast<int>(back)) return at - back;
        }
    return at - 1;
}

std::size_t LinePieces::next_special(std::size_t from) {
    if (!esc_known_ || next_esc_ < from) {
        next_esc_ = find_byte(s_, from, n_, ESC);
        esc_known_ = true;
    }
    if (!bs_known_ || next_bs_ < from) {
        next_bs_ = find_byte(s_, from, n_, BS);
        bs_known_ = true;
    }
    return next_esc_ < next_bs_ ? next_esc_ : next_bs_;
}

// An overstrike from the character at `first`: one or more BS each followed
// by a character struck over the one before.
bool LinePieces::read_overstrike(std::size_t first, Piece& piece) const {
    std::size_t shown = first, shown_end = first + char_length(first);
    bool bold = false, underline = false, struck = false;
    std::size_t at = shown_end;
    while (at + 1 < n_ && s_[at] == BS && !special(s_[at + 1])) {
        const std::size_t next = at + 1, next_end = next + char_length(next);
        const bool same = next_end - next == shown_end - shown && std::memcmp(s_ + next, s_ + shown, next_end - next) == 0;
        // An underscore goes under whatever is struck on it, itself too, as
        // man pages underline an underscore.
        if (shown_end - shown == 1 && s_[shown] == '_') {
            underline = true;
            shown = next, shown_end = next_end;
        } else if (same) {
            bold = true;
            shown = next, shown_end = next_end;
        } else if (next_end - next == 1 && s_[next] == '_') {
            underline = true;
        } else {
            shown = next, shown_end = next_end;
        }
        at = next_end;
        struck = true;
    }
    if (!struck) return false;
    piece = {Piece::overstrike, first, at, shown, shown_end, bold, underline, {}};
    return true;
}

bool LinePieces::next(Piece& piece) {
    if (at_ >= n_) return false;
    const std::size_t start = at_;
    const std::size_t special_at = next_special(start);
    if (special_at > start) {
        // Text up to the special byte; when that is a BS, the character
        // before it may begin an overstrike.
        std::size_t end = special_at;
        if (special_at < n_ && s_[special_at] == BS) {
            const std::size_t first = char_start_before(special_at, start);
            if (first > start) end = first;
            else if (read_overstrike(first, piece)) return at_ = piece.end, true;
        }
        piece = {Piece::text, start, end, 0, 0, false, false, {}};
        at_ = end;
        return true;
    }
    if (s_[start] == ESC) {
        const Escape e = read_escape(s_ + start, n_ - start);
        if (e.length > 0) {
            piece = {Piece::escape, start, start + e.length, 0, 0, false, false, e};
            at_ = piece.end;
            return true;
        }
    }
    piece = {Piece::text, start, start + 1, 0, 0, false, false, {}};
    at_ = start + 1;
    return true;
}

}  // namespace vyk::ansi

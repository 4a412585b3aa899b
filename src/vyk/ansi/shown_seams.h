// The parts of a styled line's shown text where a search text may stand
// across an escape or an overstrike. Elsewhere the line shows its own bytes,
// which the raw search of the file finds, so on a long line of few escapes
// only these short stretches are left to match.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "vyk/ansi/line_pieces.h"

namespace vyk::ansi {

struct ShownSeams {
    std::string text;               // the stretches, one after another
    std::vector<std::size_t> ends;  // where each stretch ends in text
};

// The stretches of s[0, n)'s shown text (as read_shown_text gives it) such
// that a text of reach + 1 bytes shown there stands in one of them, unless it
// stands in the bytes of a single text piece of the line. A stretch shorter
// than reach + 1 bytes is left out. Each stretch is shown text, but a cursor
// move's blanks are cut to the 2 * reach + 1 that a match can use.
void read_shown_seams(const unsigned char* s, std::size_t n, Encoding encoding, std::size_t reach, ShownSeams& out);

}  // namespace vyk::ansi

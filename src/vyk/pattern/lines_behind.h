// The backward search's way past the lines that hold no match: the file
// before the reader read in large pieces, each matched whole (block_lines.h).
#pragma once

#include "vyk/pattern/text_pattern.h"

namespace vyk {

// From the start of a line, puts the reader behind the last line before it
// that may hold a match, or at the start of the file when none may. The
// reader stays where that cannot be told this way: inside a line, without
// the scan buffer, or for an expression not matched over many lines.
void pass_lines_behind(const TextPattern& pattern);

}  // namespace vyk

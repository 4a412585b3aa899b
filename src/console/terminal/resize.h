// A terminal too small for the 80x25 screen: what it shows until it is made
// larger.
#pragma once

#include <string>
#include <vector>

#include "tty.h"

namespace con::term {

bool screen_fits(TermSize size);

// The request for a larger terminal, broken into lines no wider than it.
std::vector<std::string> size_notice(TermSize size);

// The bytes that write the notice from the top-left of a cleared terminal,
// each line placed with address (0-based row and column).
std::string size_notice_bytes(TermSize size, std::string (*address)(int row, int column));

}  // namespace con::term

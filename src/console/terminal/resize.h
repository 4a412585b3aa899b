// A terminal too small for the 80x25 screen: what it shows until it is made
// larger.
#pragma once

#include <string>
#include <vector>

#include "tty.h"

namespace con::term {

bool screen_fits(TermSize size);

// The size with what the screen lacks added, and no smaller in either way.
TermSize fitting_size(TermSize size);
// The window-size control sequence that asks the terminal for size.
std::string size_request(TermSize size);

// The request for a larger terminal, broken into lines no wider than it; with
// leave_keys, it tells the keys that leave instead.
std::vector<std::string> size_notice(TermSize size, bool leave_keys = false);

// The bytes that write the notice from the top-left of a cleared terminal,
// each line placed with address (0-based row and column).
std::string size_notice_bytes(TermSize size, std::string (*address)(int row, int column),
                              bool leave_keys = false);

}  // namespace con::term

// A terminal too small for the screen: what it shows until it is made larger.
// The loader's 80x25 screen asks for that size in a paragraph; a screen
// sized by the terminal asks in one line for its small least.
#pragma once

#include <string>
#include <vector>

#include "console/console.h"
#include "tty.h"

namespace con::term {

// Whether size holds least (the 80x25 screen unless told).
bool screen_fits(TermSize size, ScreenSize least = {});

// The one line a screen sized by the terminal shows while it is too small,
// cut to its width.
std::string grow_line(TermSize size);

// The size with what the screen lacks added, and no smaller in either way.
TermSize fitting_size(TermSize size);
// The window-size control sequence that asks the terminal for size.
std::string size_request(TermSize size);

// What the notice offers besides a larger terminal.
struct NoticeKeys {
    bool leave = false;   // the keys that leave
    bool window = false;  // W for a window
    // Why the window, asked for, did not open: a paragraph of its own.
    std::string window_refused;
};

// The request for a larger terminal, broken into lines no wider than it, with
// the keys it offers.
std::vector<std::string> size_notice(TermSize size, const NoticeKeys& keys = {});

// The bytes that write the notice from the top-left of a cleared terminal,
// each line placed with address (0-based row and column).
std::string size_notice_bytes(TermSize size, std::string (*address)(int row, int column),
                              const NoticeKeys& keys = {});

}  // namespace con::term

// The terminal device: its modes, its size, and writing to it.
#pragma once

#include <termios.h>

#include <string>

namespace con::term {

struct TermSize {
    int rows = 0, columns = 0;
    bool operator==(const TermSize&) const = default;
};

// Character-at-a-time input without echo and without translating Enter; the
// signal keys (Ctrl+C, Ctrl+\, Ctrl+Z) keep working. *raw receives the modes,
// *original what they were. False with a reason in *error.
bool raw_modes(int fd, termios* original, termios* raw, std::string* error);

// The window size the terminal reports, or fallback when it tells none.
TermSize terminal_size(int fd, TermSize fallback);

}  // namespace con::term

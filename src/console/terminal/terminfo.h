// What the terminal's terminfo entry tells: the strings the backend sends and
// the key strings it may receive. Plain data, so the rest of the backend never
// sees the curses headers.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

namespace con::term {

// A key string of the entry, the BIOS code it stands for and the modifiers
// (con::key::Mod bits) its name says are held.
struct EntryKey {
    std::string bytes;
    std::uint16_t code = 0;
    unsigned mods = 0;
};

// A colour string of the entry (setaf, setab) expanded for a colour at its
// first use: a screen shows a few of the colours, and expanding them all
// would hold up the start.
class ColourStrings {
public:
    ColourStrings() = default;
    // templ takes the colour as its parameter; colours past count have none.
    ColourStrings(std::string templ, int count);
    // The bytes for an ANSI colour number; empty when the entry has none.
    const std::string& operator[](int colour) const;

private:
    std::string template_;
    int count_ = 0;
    mutable std::array<std::string, 16> made_;
    mutable std::bitset<16> done_;
};

struct Capabilities {
    int colours = 0;  // 0: none
    bool truecolour = false;
    std::string sgr0, bold, blink, reverse;
    ColourStrings setaf, setab;
    std::string clear, clear_to_end;  // whole screen; from the cursor down
    std::string hide_cursor, show_cursor;
    std::string keypad_on, keypad_off;
    std::string wrap_off, wrap_on;
    std::string beep;
    std::string enter_alternate, leave_alternate;  // smcup, rmcup; empty when none
    // DECSCUSR-like: style 0 (the terminal's default) .. 6; empty when none.
    std::array<std::string, 7> cursor_style;
    int entry_rows = 0, entry_columns = 0;  // the size the entry gives, when the tty tells none
};

// Reads the entry for term (the TERM variable) for output on fd. Fills *caps,
// or returns false with a reason in *error.
bool load_capabilities(const char* term, int fd, Capabilities* caps, std::string* error);

// The key strings of the entry load_capabilities read last, read once (then
// none): the first key is time enough.
std::vector<EntryKey> load_keys();

// The cursor-address string for a 0-based row and column.
std::string move_to(int row, int column);

}  // namespace con::term

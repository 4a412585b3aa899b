/*
 * Finds the key code for a name written in a script. Forms are tried in turn: a single character,
 * a whole name from the table, then modifiers taken off the front and the rest read as a function
 * key, cursor key, letter or digit. A name that fits none gives nullopt.
 */
#include "key_names.h"

#include <array>
#include <cctype>
#include <charconv>
#include <string>

#include "key_chars.h"
#include "key_table.h"
#include "keys.h"

namespace con::key {

namespace {

// Names are compared with a lowered copy of the input, so an entry with a capital would never
// match.
constexpr std::array<Named, 19> NAMES{{
    {"esc", ESC},         {"enter", ENTER}, {"keypadenter", KEYPAD_ENTER},
    {"backspace", BACKSPACE}, {"tab", TAB}, {"shift+tab", SHIFT_TAB},
    {"space", SPACE},     {"up", UP},       {"down", DOWN},
    {"left", LEFT},       {"right", RIGHT}, {"home", HOME},
    {"end", END},         {"pgup", PGUP},   {"pgdn", PGDN},
    {"ins", INS},         {"del", DEL},
    {"wheelup", WHEEL_UP}, {"wheeldown", WHEEL_DOWN},
}};

}  // namespace

std::optional<std::uint16_t> by_name(std::string_view name) {
    // Taken before lowering, so that A and a remain different characters.
    if (name.size() == 1) return for_char(static_cast<unsigned char>(name[0]));
    std::string n;
    for (char c : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const Named& k : NAMES)
        if (n == k.name) return k.code;
    unsigned mods = NONE;
    // Prefixes may come in any order: alt+ctrl+f5 leaves f5 with both bits set.
    for (;;) {
        if (n.starts_with("shift+")) mods |= SHIFT, n.erase(0, 6);
        else if (n.starts_with("ctrl+")) mods |= CTRL, n.erase(0, 5);
        else if (n.starts_with("alt+")) mods |= ALT, n.erase(0, 4);
        else break;
    }
    if (n.size() >= 2 && n[0] == 'f' && std::isdigit(static_cast<unsigned char>(n[1]))) {
        // Any number of digits, all of them: F99999999999 and F1x name no key.
        int f = 0;
        const char* end = n.data() + n.size();
        const auto [at, error] = std::from_chars(n.data() + 1, end, f);
        if (error == std::errc() && at == end && f >= 1 && f <= 12) return function_key(f, mods);
        return std::nullopt;
    }
    for (const Named& k : NAMES)
        if (n == k.name && (k.code & 0xFF) == chr::GREY) return cursor_key(k.code, mods);
    // A letter with Ctrl reads as the control character a terminal sends for
    // it (Ctrl+M is Enter); letters and digits have an Alt form.
    if (n.size() == 1) {
        const auto c = static_cast<unsigned char>(n[0]);
        const bool letter = c >= 'a' && c <= 'z';
        // Ctrl+C becomes for_char(3); a digit has no Ctrl code and puts 0 in that place.
        const std::uint16_t ctrl = letter ? *for_char(static_cast<unsigned char>(c - 'a' + 1)) : 0;
        if (auto alt = alt_with(c)) return pick({0, 0, ctrl, *alt}, mods);
    }
    return std::nullopt;
}

}  // namespace con::key

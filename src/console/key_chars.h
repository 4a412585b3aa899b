// The codes of characters typed at the keyboard.
#pragma once

#include <cstdint>
#include <optional>

namespace con::key {

// The code of an ordinary character typed on a US layout (letters, digits,
// punctuation, Space, Enter, Tab, Backspace, Esc, Ctrl+letter); nullopt for
// bytes no key gives.
std::optional<std::uint16_t> for_char(unsigned char c);
// A character typed at the keyboard: as for_char for ASCII, else its code page
// 437 byte with scan code 0 (as the Alt+keypad entry gives it); nullopt for a
// character the PC has not.
std::optional<std::uint16_t> typed(char32_t c);
// Alt with a letter or digit: scan code, character 0.
std::optional<std::uint16_t> alt_with(unsigned char c);

}  // namespace con::key

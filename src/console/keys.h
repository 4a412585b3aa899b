// BIOS key codes (INT 16h function 10h form): scan code high, character low;
// the grey cursor block carries E0h in the low byte. The codes of a key with
// modifiers come from key_table.h, those of typed characters from
// key_chars.h, a key by its name from key_names.h.
#pragma once

#include <cstdint>
#include <optional>

namespace con::key {

constexpr std::uint16_t ESC = 0x011B;
constexpr std::uint16_t ENTER = 0x1C0D;
constexpr std::uint16_t KEYPAD_ENTER = 0xE00D;
constexpr std::uint16_t BACKSPACE = 0x0E08;
constexpr std::uint16_t TAB = 0x0F09;
constexpr std::uint16_t SHIFT_TAB = 0x0F00;
constexpr std::uint16_t SPACE = 0x3920;

constexpr std::uint16_t UP = 0x48E0;
constexpr std::uint16_t DOWN = 0x50E0;
constexpr std::uint16_t LEFT = 0x4BE0;
constexpr std::uint16_t RIGHT = 0x4DE0;
constexpr std::uint16_t HOME = 0x47E0;
constexpr std::uint16_t END = 0x4FE0;
constexpr std::uint16_t PGUP = 0x49E0;
constexpr std::uint16_t PGDN = 0x51E0;
constexpr std::uint16_t INS = 0x52E0;
constexpr std::uint16_t DEL = 0x53E0;

constexpr std::uint16_t CTRL_LEFT = 0x73E0;
constexpr std::uint16_t CTRL_RIGHT = 0x74E0;
constexpr std::uint16_t CTRL_END = 0x75E0;
constexpr std::uint16_t CTRL_PGDN = 0x76E0;
constexpr std::uint16_t CTRL_HOME = 0x77E0;
constexpr std::uint16_t CTRL_PGUP = 0x84E0;
constexpr std::uint16_t CTRL_UP = 0x8DE0;
constexpr std::uint16_t CTRL_DOWN = 0x91E0;
constexpr std::uint16_t CTRL_INS = 0x92E0;
constexpr std::uint16_t CTRL_DEL = 0x93E0;

// Keypad 5 with Num Lock off.
constexpr std::uint16_t KEYPAD_CENTRE = 0x4C00;

// The modifiers held with a key.
enum Mod : unsigned { NONE = 0, SHIFT = 1, CTRL = 2, ALT = 4 };

// Lock bits of the BIOS keyboard flag byte (0040:0017).
constexpr std::uint8_t SCROLL_LOCK_FLAG = 0x10;
constexpr std::uint8_t NUM_LOCK_FLAG = 0x20;
constexpr std::uint8_t CAPS_LOCK_FLAG = 0x40;

// The code of a scan code and a character.
constexpr std::uint16_t code_of(std::uint8_t scan, std::uint8_t ch) { return static_cast<std::uint16_t>(scan << 8 | ch); }

// INT 16h function 00h view of an enhanced code: E0h becomes 00h, keypad Enter
// reads as Enter; nullopt for keys that function does not report.
std::optional<std::uint16_t> standard_form(std::uint16_t enhanced);

}  // namespace con::key

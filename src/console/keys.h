// BIOS key codes (INT 16h function 10h form): scan code high, character low;
// the grey cursor block carries E0h in the low byte. The codes of a key with
// modifiers come from key_table.h, those of typed characters from
// key_chars.h, a key by its name from key_names.h.
#pragma once

#include <cstdint>
#include <optional>

namespace con::key {

// Scan codes, the high byte, for the code that tests one alone (GETCH's
// second read, the viewer's SCANCODE).
namespace scan {
enum : std::uint8_t {
    ESC = 0x01, BACKSPACE = 0x0E, TAB = 0x0F, ENTER = 0x1C, SPACE = 0x39, F1 = 0x3B,
    // The keypad's and the grey block's cursor keys alike.
    HOME = 0x47, UP = 0x48, PGUP = 0x49, LEFT = 0x4B, CENTRE = 0x4C, RIGHT = 0x4D,
    END = 0x4F, DOWN = 0x50, PGDN = 0x51, INS = 0x52, DEL = 0x53,
    CTRL_LEFT = 0x73, CTRL_RIGHT = 0x74, CTRL_END = 0x75, CTRL_PGDN = 0x76, CTRL_HOME = 0x77,
    CTRL_PGUP = 0x84, CTRL_UP = 0x8D, CTRL_DOWN = 0x91, CTRL_INS = 0x92, CTRL_DEL = 0x93,
    // No key's: a notch of the mouse wheel (mouse.h), the backend's new size
    // (text_mode.h).
    WHEEL_UP = 0xFD, WHEEL_DOWN = 0xFE, RESIZE = 0xFF,
};
}  // namespace scan

// Character codes, the low byte; GREY, in place of a character, marks the
// grey cursor block.
namespace chr {
enum : std::uint8_t { BACKSPACE = 0x08, TAB = 0x09, ENTER = 0x0D, ESC = 0x1B, SPACE = 0x20, GREY = 0xE0 };
}  // namespace chr

// The code of a scan code and a character.
constexpr std::uint16_t code_of(std::uint8_t scan, std::uint8_t ch) { return static_cast<std::uint16_t>(scan << 8 | ch); }

constexpr std::uint16_t ESC = code_of(scan::ESC, chr::ESC);
constexpr std::uint16_t ENTER = code_of(scan::ENTER, chr::ENTER);
constexpr std::uint16_t KEYPAD_ENTER = code_of(chr::GREY, chr::ENTER);  // E0h in the scan code's place
constexpr std::uint16_t BACKSPACE = code_of(scan::BACKSPACE, chr::BACKSPACE);
constexpr std::uint16_t TAB = code_of(scan::TAB, chr::TAB);
constexpr std::uint16_t SHIFT_TAB = code_of(scan::TAB, 0);
constexpr std::uint16_t SPACE = code_of(scan::SPACE, chr::SPACE);

// Extended keys of no keyboard, so that a reader that does not know them
// passes over them.
constexpr std::uint16_t RESIZE = code_of(scan::RESIZE, 0);
constexpr std::uint16_t WHEEL_UP = code_of(scan::WHEEL_UP, 0);
constexpr std::uint16_t WHEEL_DOWN = code_of(scan::WHEEL_DOWN, 0);
constexpr bool is_wheel(std::uint16_t code) { return code == WHEEL_UP || code == WHEEL_DOWN; }

constexpr std::uint16_t UP = code_of(scan::UP, chr::GREY);
constexpr std::uint16_t DOWN = code_of(scan::DOWN, chr::GREY);
constexpr std::uint16_t LEFT = code_of(scan::LEFT, chr::GREY);
constexpr std::uint16_t RIGHT = code_of(scan::RIGHT, chr::GREY);
constexpr std::uint16_t HOME = code_of(scan::HOME, chr::GREY);
constexpr std::uint16_t END = code_of(scan::END, chr::GREY);
constexpr std::uint16_t PGUP = code_of(scan::PGUP, chr::GREY);
constexpr std::uint16_t PGDN = code_of(scan::PGDN, chr::GREY);
constexpr std::uint16_t INS = code_of(scan::INS, chr::GREY);
constexpr std::uint16_t DEL = code_of(scan::DEL, chr::GREY);

constexpr std::uint16_t CTRL_LEFT = code_of(scan::CTRL_LEFT, chr::GREY);
constexpr std::uint16_t CTRL_RIGHT = code_of(scan::CTRL_RIGHT, chr::GREY);
constexpr std::uint16_t CTRL_END = code_of(scan::CTRL_END, chr::GREY);
constexpr std::uint16_t CTRL_PGDN = code_of(scan::CTRL_PGDN, chr::GREY);
constexpr std::uint16_t CTRL_HOME = code_of(scan::CTRL_HOME, chr::GREY);
constexpr std::uint16_t CTRL_PGUP = code_of(scan::CTRL_PGUP, chr::GREY);
constexpr std::uint16_t CTRL_UP = code_of(scan::CTRL_UP, chr::GREY);
constexpr std::uint16_t CTRL_DOWN = code_of(scan::CTRL_DOWN, chr::GREY);
constexpr std::uint16_t CTRL_INS = code_of(scan::CTRL_INS, chr::GREY);
constexpr std::uint16_t CTRL_DEL = code_of(scan::CTRL_DEL, chr::GREY);

// The keypad's cursor keys with Num Lock off: 00h where the grey block has E0h.
constexpr std::uint16_t KEYPAD_UP = code_of(scan::UP, 0);
constexpr std::uint16_t KEYPAD_DOWN = code_of(scan::DOWN, 0);
constexpr std::uint16_t KEYPAD_LEFT = code_of(scan::LEFT, 0);
constexpr std::uint16_t KEYPAD_RIGHT = code_of(scan::RIGHT, 0);
// Keypad 5 with Num Lock off.
constexpr std::uint16_t KEYPAD_CENTRE = code_of(scan::CENTRE, 0);

// The modifiers held with a key.
enum Mod : unsigned { NONE = 0, SHIFT = 1, CTRL = 2, ALT = 4 };

// Shift bits of the BIOS keyboard flag byte (0040:0017): the keys held.
constexpr std::uint8_t RIGHT_SHIFT_FLAG = 0x01;
constexpr std::uint8_t LEFT_SHIFT_FLAG = 0x02;
constexpr std::uint8_t CTRL_FLAG = 0x04;
constexpr std::uint8_t ALT_FLAG = 0x08;
constexpr std::uint8_t SHIFT_FLAGS = RIGHT_SHIFT_FLAG | LEFT_SHIFT_FLAG | CTRL_FLAG | ALT_FLAG;

// Lock bits of the same byte.
constexpr std::uint8_t SCROLL_LOCK_FLAG = 0x10;
constexpr std::uint8_t NUM_LOCK_FLAG = 0x20;
constexpr std::uint8_t CAPS_LOCK_FLAG = 0x40;

// INT 16h function 00h view of an enhanced code: E0h becomes 00h, keypad Enter
// reads as Enter; nullopt for keys that function does not report.
std::optional<std::uint16_t> standard_form(std::uint16_t enhanced);

}  // namespace con::key

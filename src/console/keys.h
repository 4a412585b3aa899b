// BIOS key codes (INT 16h function 10h form): scan code high, character low;
// the grey cursor block carries E0h in the low byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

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

// Modifiers for the tables below.
enum Mod : unsigned { NONE = 0, SHIFT = 1, CTRL = 2, ALT = 4 };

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
// F1..F12 with modifiers (SHIFT, CTRL or ALT; the first that is set counts).
std::uint16_t function_key(int n, unsigned mods);
// A grey cursor-block key (one of UP ... DEL above) with modifiers.
std::uint16_t cursor_key(std::uint16_t plain, unsigned mods);
// xterm's modifier parameter as mods: 1 + (Shift 1, Alt 2, Ctrl 4, Meta 8);
// the keyboard protocol adds Hyper 16, Meta 32, Caps Lock 64 and Num Lock 128.
unsigned xterm_modifiers(int param);

// Keypad 5 with Num Lock off.
constexpr std::uint16_t KEYPAD_CENTRE = 0x4C00;

// Names for scripts and tests: "Esc", "Enter", "Up", "F1", "Ctrl+Left",
// "Alt+X", "KeypadEnter", ... Case-insensitive.
std::optional<std::uint16_t> by_name(std::string_view name);

// INT 16h function 00h view of an enhanced code: E0h becomes 00h, keypad Enter
// reads as Enter; nullopt for keys that function does not report.
std::optional<std::uint16_t> standard_form(std::uint16_t enhanced);

}  // namespace con::key

namespace con::key {

// Lock bits of the BIOS keyboard flag byte (0040:0017).
constexpr std::uint8_t SCROLL_LOCK_FLAG = 0x10;
constexpr std::uint8_t NUM_LOCK_FLAG = 0x20;
constexpr std::uint8_t CAPS_LOCK_FLAG = 0x40;

// A key of the PC keyboard by its make code (scan code set 1); extended marks
// the keys that send E0h first: the grey block, keypad Enter and /, the right
// Ctrl and Alt.
struct PcKey {
    std::uint8_t make;
    bool extended = false;
};

// The code the keyboard BIOS stores for a key pressed with mods (Alt counts
// before Ctrl, Ctrl before Shift) under the lock bits of the flag byte; nullopt
// for shift and lock keys and for the combinations the BIOS drops. Alt with a
// keypad digit gives nothing here: the digits compose a character code.
std::optional<std::uint16_t> for_pc_key(PcKey key, unsigned mods, std::uint8_t flags);
// The value of a keypad digit key, or -1.
int keypad_digit(PcKey key);
// The key that types c on a US layout: a printable character, or Esc, Enter,
// Tab and Backspace by their control characters (DEL too); nullopt for others.
std::optional<PcKey> pc_key_of(unsigned char c);
// The keypad key labelled c: '0'-'9', '.', '*', '-', '+', '/', or '\r' for
// keypad Enter; nullopt for others.
std::optional<PcKey> keypad_pc_key(char c);

}  // namespace con::key

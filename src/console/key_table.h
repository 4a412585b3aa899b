// The PC keyboard as a table: every key a row of the codes the keyboard BIOS
// stores for it plain and with Shift, Ctrl or Alt, and the BIOS's one rule
// for several modifiers held at once: Alt counts before Ctrl, Ctrl before
// Shift. The terminal and the window both take their codes from here.
#pragma once

#include <cstdint>
#include <optional>

#include "console/keys.h"

namespace con::key {

// A key's four codes; 0 where the BIOS stores nothing.
struct Forms {
    std::uint16_t plain, shift, ctrl, alt;
};

// The form that mods choose: Alt before Ctrl before Shift; nullopt where the
// BIOS stores nothing.
constexpr std::optional<std::uint16_t> pick(const Forms& f, unsigned mods) {
    const std::uint16_t c = mods & ALT ? f.alt : mods & CTRL ? f.ctrl : mods & SHIFT ? f.shift : f.plain;
    if (!c) return std::nullopt;
    return c;
}

// F1..F12 with modifiers.
std::uint16_t function_key(int n, unsigned mods);
// A grey cursor-block key (one of UP ... DEL) with modifiers.
std::uint16_t cursor_key(std::uint16_t plain, unsigned mods);

// A key of the PC keyboard by its make code (scan code set 1); extended marks
// the keys that send E0h first: the grey block, keypad Enter and /, the right
// Ctrl and Alt.
struct PcKey {
    std::uint8_t make;
    bool extended = false;
};

// The code the keyboard BIOS stores for a key pressed with mods under the
// lock bits of the flag byte; nullopt for shift and lock keys and for the
// combinations the BIOS drops. Alt with a keypad digit gives nothing here:
// the digits compose a character code.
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

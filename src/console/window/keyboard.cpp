/*
 * Turns SDL key events into BIOS key codes and keeps the shift and lock bits of the keyboard flag
 * byte up to date. Both key handlers first pass on the event's shift state; key_down then tries
 * lock keys, Alt with keypad digits and the key table, in that order. A number typed with Alt
 * builds up in alt_number_ over several key downs and is delivered when an Alt key goes up.
 */
#include "keyboard.h"

#include "console/console.h"
#include "console/key_table.h"
#include "console/keys.h"
#include "keymap.h"

namespace con::win {

namespace {

constexpr std::uint8_t LOCK_BITS = key::SCROLL_LOCK_FLAG | key::NUM_LOCK_FLAG | key::CAPS_LOCK_FLAG;

std::uint8_t lock_bit(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_CAPSLOCK: return key::CAPS_LOCK_FLAG;
        case SDL_SCANCODE_NUMLOCKCLEAR: return key::NUM_LOCK_FLAG;
        case SDL_SCANCODE_SCROLLLOCK: return key::SCROLL_LOCK_FLAG;
        default: return 0;
    }
}

bool is_alt(SDL_Scancode scancode) { return scancode == SDL_SCANCODE_LALT || scancode == SDL_SCANCODE_RALT; }

}  // namespace

void Keyboard::sync_locks(std::uint16_t sdl_mod) {
    std::uint8_t locks = 0;
    if (sdl_mod & KMOD_CAPS) locks |= key::CAPS_LOCK_FLAG;
    if (sdl_mod & KMOD_NUM) locks |= key::NUM_LOCK_FLAG;
    if (sdl_mod & KMOD_SCROLL) locks |= key::SCROLL_LOCK_FLAG;
    set_keyboard_flags(LOCK_BITS, locks);
}

void Keyboard::note_shifts(std::uint16_t sdl_mod) {
    std::uint8_t shifts = 0;
    if (sdl_mod & KMOD_RSHIFT) shifts |= key::RIGHT_SHIFT_FLAG;
    if (sdl_mod & KMOD_LSHIFT) shifts |= key::LEFT_SHIFT_FLAG;
    if (sdl_mod & KMOD_CTRL) shifts |= key::CTRL_FLAG;
    if (sdl_mod & KMOD_ALT) shifts |= key::ALT_FLAG;
    set_keyboard_flags(key::SHIFT_FLAGS, shifts);
}

std::optional<std::uint16_t> Keyboard::key_down(const SDL_KeyboardEvent& event) {
    const SDL_Scancode scancode = event.keysym.scancode;
    note_shifts(event.keysym.mod);
    // A lock key turns the lock from where the flag byte has it, so a lock the
    // program switched stays switched until the key is pressed.
    if (const std::uint8_t bit = lock_bit(scancode); bit && !event.repeat) {
        KEYBOARD_FLAGS().fetch_xor(bit);
        return std::nullopt;
    }
    const auto key = pc_key(scancode);
    if (!key) return std::nullopt;
    const unsigned mods = key_mods(event.keysym.mod);
    // Alt must be the only modifier: with Shift or Ctrl held too, a keypad digit goes to the table
    // lookup below.
    if (mods == key::ALT) {
        if (const int digit = key::keypad_digit(*key); digit >= 0) {
            // The first digit starts from 0 instead of -1. Typing 2, 2, 5 gives 2, 22, 225; typing
            // 3, 0, 0 wraps 300 to 44.
            alt_number_ = ((alt_number_ < 0 ? 0 : alt_number_) * 10 + digit) % 256;
            return std::nullopt;
        }
    }
    // The flags are loaded after note_shifts has run, so the lookup gets this event's shift state.
    return key::for_pc_key(*key, mods, KEYBOARD_FLAGS().load());
}

std::optional<std::uint16_t> Keyboard::key_up(const SDL_KeyboardEvent& event) {
    note_shifts(event.keysym.mod);
    if (!is_alt(event.keysym.scancode) || alt_number_ < 0) return std::nullopt;
    const int typed = alt_number_;
    alt_number_ = -1;
    // Zero gives no key, whether typed as 0 or reached by wrapping, as 256 does.
    if (typed == 0) return std::nullopt;
    return static_cast<std::uint16_t>(typed);  // scan code 0: typed by number
}

}  // namespace con::win

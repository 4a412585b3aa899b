// The window's keyboard as the keyboard BIOS kept it: key events become BIOS
// codes, the shift and lock states live in the flag byte, and Alt with keypad
// digits types a character by its number.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace con::win {

class Keyboard {
public:
    // The lock states as the keyboard has them now (at start, and when the
    // window gets the focus back, since locks may have turned elsewhere).
    void sync_locks(std::uint16_t sdl_mod);
    // A key went down or up: the flag byte follows; the BIOS code it gives, if any.
    std::optional<std::uint16_t> key_down(const SDL_KeyboardEvent& event);
    std::optional<std::uint16_t> key_up(const SDL_KeyboardEvent& event);

private:
    void note_shifts(std::uint16_t sdl_mod);
    int alt_number_ = -1;  // the number typed so far with Alt held; -1 none
};

}  // namespace con::win

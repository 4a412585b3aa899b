// The window's physical keys as the PC keyboard's make codes: the keys keep
// their places whatever layout the desktop uses, as on the PC without a driver.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "console/key_table.h"
#include "console/keys.h"

namespace con::win {

// The PC key at the place of an SDL scan code; nullopt for keys the PC had not.
std::optional<key::PcKey> pc_key(SDL_Scancode scancode);

// Shift, Ctrl and Alt of an SDL modifier state as the key table's mods.
unsigned key_mods(std::uint16_t sdl_mod);

}  // namespace con::win

/*
 * Translates a key's modifier bits into flag bits and writes them under a mask, so modifiers no
 * longer held are cleared.
 */
#include "held_modifiers.h"

#include <cstdint>

#include "console/console.h"
#include "console/keys.h"

namespace con::term {

void hold_modifiers(unsigned mods) {
    std::uint8_t bits = 0;
    if (mods & key::SHIFT) bits |= key::LEFT_SHIFT_FLAG;
    if (mods & key::CTRL) bits |= key::CTRL_FLAG;
    if (mods & key::ALT) bits |= key::ALT_FLAG;
    set_keyboard_flags(key::SHIFT_FLAGS, bits);
}

}  // namespace con::term

/*
 * Looks up a reported keypad key with Shift masked out, so it cannot count twice.
 */
#include "sent_keypad.h"

#include "console/keys.h"

namespace con::term {

std::optional<std::uint16_t> sent_keypad_key(key::PcKey pad, unsigned mods, bool num_lock) {
    return key::for_pc_key(pad, mods & ~key::SHIFT, num_lock ? key::NUM_LOCK_FLAG : 0);
}

}  // namespace con::term

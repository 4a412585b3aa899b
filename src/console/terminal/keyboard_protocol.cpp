/*
 * Sets or clears the console's two lock flags together, leaving the other keyboard flags as they
 * were.
 */
#include "keyboard_protocol.h"

#include "console/console.h"
#include "console/keys.h"

namespace con::term {

void follow_locks(LockState locks) {
    set_keyboard_flags(key::CAPS_LOCK_FLAG | key::NUM_LOCK_FLAG,
                       (locks.caps ? key::CAPS_LOCK_FLAG : 0) | (locks.num ? key::NUM_LOCK_FLAG : 0));
}

}  // namespace con::term

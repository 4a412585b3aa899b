#include "lockkeys.h"

#include "console/console.h"
#include "console/keys.h"

namespace tk {

namespace {

// A read, change and write back of the byte would lose a shift state the
// interrupt stored in between; fetch_or/fetch_and leave no such gap.
void set_flag(std::uint8_t bit) {
    con::KEYBOARD_FLAGS().fetch_or(bit);
}
void clear_flag(std::uint8_t bit) {
    con::KEYBOARD_FLAGS().fetch_and(static_cast<std::uint8_t>(~bit));
}

}  // namespace

void CAPS_ON() {
    set_flag(con::key::CAPS_LOCK_FLAG);
}
void CAPS_OFF() {
    clear_flag(con::key::CAPS_LOCK_FLAG);
}
void NUM_ON() {
    set_flag(con::key::NUM_LOCK_FLAG);
}
void NUM_OFF() {
    clear_flag(con::key::NUM_LOCK_FLAG);
}
void SCROLL_ON() {
    set_flag(con::key::SCROLL_LOCK_FLAG);
}
void SCROLL_OFF() {
    clear_flag(con::key::SCROLL_LOCK_FLAG);
}

}  // namespace tk

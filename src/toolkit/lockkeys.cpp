#include "lockkeys.h"

#include "console/console.h"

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
    set_flag(CAPS_LOCK_BIT);
}
void CAPS_OFF() {
    clear_flag(CAPS_LOCK_BIT);
}
void NUM_ON() {
    set_flag(NUM_LOCK_BIT);
}
void NUM_OFF() {
    clear_flag(NUM_LOCK_BIT);
}
void SCROLL_ON() {
    set_flag(SCROLL_LOCK_BIT);
}
void SCROLL_OFF() {
    clear_flag(SCROLL_LOCK_BIT);
}

}  // namespace tk

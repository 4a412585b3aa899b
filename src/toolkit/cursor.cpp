#include "cursor.h"

#include <cstdint>

#include "console/console.h"

namespace tk {

void CURSON() {
    con::_SETCURSORTYPE(con::NORMALCURSOR);
}

void CURSOFF() {
    con::_SETCURSORTYPE(con::NOCURSOR);
}

void FULLCURSOR() {
    con::_SETCURSORTYPE(con::SOLIDCURSOR);
}

void BEEPIT(int del) {
    // A negative frequency would wrap to an enormous one; 0 is ignored as too low.
    con::SOUND(del > 0 ? static_cast<unsigned>(del) : 0u);
    con::DELAY(3);
    con::NOSOUND();
}

void SET_BORDER_COLOR(int color) {
    con::Registers regs{};
    regs.h.ah = 0x0B;
    regs.h.bh = 0;  // sub-function: set the border colour
    regs.h.bl = static_cast<std::uint8_t>(color & 0xFF);
    con::INT86(0x10, &regs, &regs);
}

}  // namespace tk

/*
 * Reads one key through BIOS interrupt 16h and returns AX as its code.
 */
#include "keycode.h"

#include "console/console.h"

namespace tk {

std::uint16_t GETKC() {
    con::Registers regs{};
    regs.h.ah = static_cast<std::uint8_t>(0x00 | Ext_kb_flag);
    con::INT86(0x16, &regs, &regs);
    if (Trans_E0 && regs.h.al == 0xE0) regs.h.al = 0;
    return regs.x.ax;
}

}  // namespace tk

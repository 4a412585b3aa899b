// The viewer's key, video-mode and cursor services, all through the BIOS.
#include "vyk/services.h"

namespace vyk {

namespace {

constexpr int VIDEO = 0x10;

}  // namespace

void GETKEY() {
    const int k = con::BIOSKEY(0);
    CHARCODE = static_cast<unsigned char>(k & 0xFF);
    SCANCODE = static_cast<unsigned char>((k >> 8) & 0xFF);
}

int GET_VIDEO_MODE() {
    REGS.x.ax = 0x0F00;
    con::INT86(VIDEO, &REGS, &REGS);
    REGS.x.ax &= 0x00FF;  // AH held the number of text columns
    return REGS.x.ax;
}

void SAVE_CURSOR(csavetype* csave) {
    con::Registers r{};
    r.h.ah = 0x03;
    r.h.bh = 0;
    con::INT86(VIDEO, &r, &r);
    csave->curloc = r.x.dx;
    csave->curmode = r.x.cx;
}

void RESTORE_CURSOR(const csavetype* csave) {
    con::Registers r{};
    r.h.ah = 0x02;
    r.h.bh = 0;
    r.x.dx = csave->curloc;
    con::INT86(VIDEO, &r, &r);
    r.h.ah = 0x01;
    r.x.cx = csave->curmode;
    con::INT86(VIDEO, &r, &r);
}

}  // namespace vyk

// The viewer's services over the BIOS: one key as a scan/character pair, the
// video mode (7 means monochrome), and the hardware cursor kept and given back
// with its shape.
#pragma once

#include <cstdint>

#include "console/console.h"

namespace vyk {

// A saved hardware cursor: position (row high, column low, from 0) and shape
// (first scan line high, last low), as INT 10h 03h reports them.
struct csavetype {
    std::uint16_t curloc;
    std::uint16_t curmode;
};

extern unsigned char SCANCODE;  // scan code of the last key
extern unsigned char CHARCODE;  // its character; 0 for an extended key
extern con::Registers REGS;     // registers for the viewer's INT86 calls

// Waits for one key with BIOSKEY(0) into SCANCODE and CHARCODE.
void GETKEY();
// The BIOS video mode: 7 on a monochrome console, 3 on a colour one.
int GET_VIDEO_MODE();
// Keeps / gives back the cursor of display page 0 (position, then shape).
void SAVE_CURSOR(csavetype* csave);
void RESTORE_CURSOR(const csavetype* csave);

}  // namespace vyk

// The viewer's services over the BIOS: one key as a scan/character pair, the
// video mode (7 means monochrome), and the hardware cursor kept and given back
// with its shape.
#pragma once

#include "vyk/state.h"

namespace vyk {

// Waits for one key with BIOSKEY(0) into SCANCODE and CHARCODE.
void GETKEY();
// The BIOS video mode: 7 on a monochrome console, 3 on a colour one.
int GET_VIDEO_MODE();
// Keeps / gives back the cursor of display page 0 (position, then shape).
void SAVE_CURSOR(csavetype* csave);
void RESTORE_CURSOR(const csavetype* csave);

}  // namespace vyk

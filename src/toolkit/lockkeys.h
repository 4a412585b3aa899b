// The lock states in the BIOS keyboard flag byte (the bits of console/keys.h).
// The keyboard interrupt writes the same byte, so each switch changes its bit
// in one indivisible update.
#pragma once

namespace tk {

void CAPS_ON();
void CAPS_OFF();
void NUM_ON();
void NUM_OFF();
void SCROLL_ON();
void SCROLL_OFF();

}  // namespace tk

// Reading a character back from the screen.
#pragma once

namespace tk {

// The character byte at absolute column x, row y; a blank for a place off
// the screen.
unsigned char SCR_IN(int x, int y);

}  // namespace tk

// Cursor shapes, a short tone and the border colour.
#pragma once

namespace tk {

void CURSON();      // the normal underline cursor
void CURSOFF();     // the cursor hidden
void FULLCURSOR();  // the solid block cursor

// A 3 ms tone of del hertz; 18 Hz or less (and any negative value) is silence.
void BEEPIT(int del);

// BIOS video service 0Bh, border colour from the low byte of color.
void SET_BORDER_COLOR(int color);

}  // namespace tk

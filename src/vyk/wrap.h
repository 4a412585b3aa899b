// Switching line wrapping on and off in the middle of a file.
#pragma once

namespace vyk {

// Steps the reader back to the window's first record, switches WRAP_MODE and
// asks SHOWFILE for a repaint from there (CHARCODE 0xFF) at the left edge,
// the number blank.
void WRAP_TOGGLE();

}  // namespace vyk

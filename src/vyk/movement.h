// The commands that move the view through the file.
#pragma once

namespace vyk {

// The CHARCODE with which WRAP_TOGGLE asks SHOWFILE to paint the window again
// from the reader's position, the line number kept.
constexpr unsigned char REPAINT_REQUEST = 0xFF;

// Acts once on SEARCH_FLAG, SCANCODE and CHARCODE: centres a search hit, or
// runs the paging, scrolling, shifting or jump command of the key, and
// repaints. Keeps no table of line starts: the window's top is found again by
// stepping the reader back over the lines the last repaint showed.
void SHOWFILE();

}  // namespace vyk

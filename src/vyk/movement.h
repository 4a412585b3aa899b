// The commands that move the view through the file.
#pragma once

namespace vyk {

// Acts once on SEARCH_FLAG, SCANCODE and CHARCODE: centres a search hit, or
// runs the paging, scrolling, shifting or jump command of the key, and
// repaints. Keeps no table of line starts: the window's top is found again by
// stepping the reader back over the lines the last repaint showed.
void SHOWFILE();

}  // namespace vyk

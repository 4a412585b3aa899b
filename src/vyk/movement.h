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

// The steps the commands are made of. Steps the reader back n lines; false
// when the start of the file came first.
bool step_back(int n);
// Reads on n lines, or to the end of the file.
void read_on(int n);
// Steps the reader back to the start of the window's top line; when the start
// of the file comes first, reads on to where it was and answers false.
bool back_to_window_top();

}  // namespace vyk

// The viewer on a screen of any size: the frame reaches one column past each
// side of the screen, the title row is the first, the status row the last.
// On the loader's 80x25 screen this is the geometry VIEW always had.
#pragma once

#include <functional>

#include "vyk/state.h"

namespace vyk {

// The frame and the line width from the screen's size.
void take_screen_geometry();

inline int status_row() { return static_cast<int>(BOTTOM); }
inline int last_column() { return static_cast<int>(RIGHT) - 1; }
// Where the cursor waits for a command: the status row's last column.
void park_cursor();
// The status row blank in the attribute in force.
void clear_status_row();
// text from the status row's first column, as much as fits before its last
// (the cursor's place: writing there would scroll the screen).
void write_on_status_row(const char* text);

// Whether the key in SCANCODE and CHARCODE tells of a new screen size.
bool is_resize_key();

// The screen has a new size: the frame, the status row and the text window
// are painted at it, the window's top line and the line number kept.
void repaint_at_new_size();

// Waits for a key with GETKEY; at each new size meanwhile, repaint paints
// the screen again at it (repaint_at_new_size and what covers the viewer).
void wait_for_key(const std::function<void()>& repaint);

// The whole screen into buf, taken for SCREEN_SAVE_SIZE; false when the
// screen has grown past it since, and nothing was saved.
bool save_screen(unsigned char* buf);
// buf back on the screen: whole when the size is the same, else the part
// both sizes hold, the rest blank.
void put_back_screen(const unsigned char* buf);

}  // namespace vyk

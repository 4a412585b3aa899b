// The viewer's screen: the title row with the line number, the text window
// painted from the reader's position, and one-row scrolls of that window.
#pragma once

#include <cstddef>
#include <string>

#include "vyk/state.h"

namespace vyk {

inline const char* const TITLE = "Quarrix";
inline const char* const EMPTYFILE = "File is empty.";

void DRAWBOX();
void SHOW_LINE_NUM();
void ADJUST_LINE_NUMBER(int amount);
void FILL_WINDOW();
void DISPLAY_LINE();
void SCROLL_UP(unsigned char numlines);
void SCROLL_DN(unsigned char numlines);

// While one lives, record reads keep in STRING the part of a long line that
// the shift shows.
struct ShownReads {
    ShownReads() { RECORD_SHIFT = LEFT_RELATIVE_POS; }
    ~ShownReads() { RECORD_SHIFT = 0; }
    ShownReads(const ShownReads&) = delete;
    ShownReads& operator=(const ShownReads&) = delete;
};

// Room for a name between the line number and the row's end, centred as
// the title is: 48 columns of 80.
std::size_t title_room();
// The title row's text: the name of the file on view, shortened from the
// left to `room` so that its end, the part that tells files apart, stays;
// TITLE in the loader.
std::string title_text(std::size_t room);

// Rows inside the frame: the text window's height.
inline int window_height() { return static_cast<int>(BOTTOM - TOP) - 1; }

// A beep, then message at the text window's first place in HIGH_INTEN.
void warn_in_window(const char* message);
// message at the text window's first place in HIGH_INTEN.
void write_in_window(const char* message);

// The attribute of the file's text: T_COL on BG_COL.
void use_text_colours();

// Clears the screen rectangle (clipped to the screen) in the attribute in
// force and leaves the whole screen as the window.
void clear_area(int l, int t, int r, int b);

}  // namespace vyk

// The viewer's screen: the title row with the line number, the text window
// painted from the reader's position, and one-row scrolls of that window.
#pragma once

#include <cstdint>

namespace vyk {

// The frame, in 1-based screen places; the text window is its inside and the
// frame may reach one column past each side of the screen.
inline unsigned TOP = 1, LEFT = 0, BOTTOM = 25, RIGHT = 81;

// Rows and records shown by the last full repaint.
inline int SCREEN_LINES = 0;
inline int SCREEN_LINES_HOLD = 0;
inline int SCREEN_RCDS = 0;
inline int LINES_DISPLAYED = 0;
inline int CURRENT_ROW = 0;
// Index in STRING of the character in the text window's first column.
inline int LEFT_RELATIVE_POS = 0;
// Number of the line on the window's top row; -1 when unknown (blank field).
// Wider than the screen's five digits need, so that no file overflows it.
inline std::int64_t LINE_NUMBER = 1;
inline char STRING1[101] = {};
inline int FILE_IS_EMPTY = 0;

inline const char* const TITLE = "Quarrix";
inline const char* const EMPTYFILE = "File is empty.";

inline unsigned char BG_COL = 0;
inline unsigned char T_COL = 15;
inline unsigned char LOW_INTEN = 0x02;
inline unsigned char HIGH_INTEN = 0x03;
inline unsigned char FOUND_ATTR = 0x0C;

void DRAWBOX();
void SHOW_LINE_NUM();
void ADJUST_LINE_NUMBER(int amount);
void FILL_WINDOW();
void DISPLAY_LINE();
void SCROLL_UP(unsigned char numlines);
void SCROLL_DN(unsigned char numlines);

// The attribute of the file's text: T_COL on BG_COL.
void use_text_colours();

// Clears the screen rectangle (clipped to the screen) in the attribute in
// force and leaves the whole screen as the window.
void clear_area(int l, int t, int r, int b);

}  // namespace vyk

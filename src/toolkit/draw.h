// Framed windows, bars and centred text, drawn through the console in the
// current window and attribute; nothing underneath is saved.
#pragma once

namespace tk {

void SMALL_WINDOW(int tlx, int tly, int width, int height, int col);
void MY_WINDOW(int tlx, int tly, int width, int height, int col);
void CENTER(const char* mush, int y);
void BOX_ERROR(const char* texter);
void BOX_MESSAGE(const char* texter);
void MY_BAR(int col);
void FILLSCREEN(int col, int lines);

}  // namespace tk

/*
 * Draws frames, centred text and fills by moving the console's cursor and printing characters.
 * Both window functions share draw_frame, MY_WINDOW adds a shadow, and message_box sets a text in
 * such a window. The colours set on the way stay in force on return.
 */
#include "draw.h"

#include <cstring>

#include "console/console.h"

namespace tk {

namespace {

struct Frame {
    char top_left, horizontal, top_right, vertical, bottom_left, bottom_right;
};

constexpr Frame SINGLE{'\xDA', '\xC4', '\xBF', '\xB3', '\xC0', '\xD9'};
constexpr Frame DOUBLE{'\xD5', '\xCD', '\xB8', '\xB3', '\xD4', '\xBE'};
constexpr char SHADE = '\xB0';
constexpr int SHADOW_COLOUR = 8;

void put_char(char c, int times = 1) {
    for (int i = 0; i < times; ++i) con::CPRINTF("%c", c);
}

// Each row starts with a move to the box's left column and is written left to
// right, the foreground set to col first.
void draw_frame(const Frame& f, int tlx, int tly, int width, int height, int col) {
    con::TEXTCOLOR(col);
    con::GOTOXY(tlx, tly);
    put_char(f.top_left);
    // width includes both side columns: 70 from column 5 ends at column 74.
    put_char(f.horizontal, width - 2);
    put_char(f.top_right);
    // height counts the inner rows alone, so the box takes height + 2 rows.
    for (int row = 1; row <= height; ++row) {
        con::TEXTCOLOR(col);
        con::GOTOXY(tlx, tly + row);
        put_char(f.vertical);
        put_char(' ', width - 2);
        put_char(f.vertical);
    }
    con::TEXTCOLOR(col);
    con::GOTOXY(tlx, tly + height + 1);
    put_char(f.bottom_left);
    put_char(f.horizontal, width - 2);
    put_char(f.bottom_right);
}

void message_box(const char* texter, int background) {
    const int n = static_cast<int>(std::strlen(texter));
    // Ten characters start at column 35 in a frame from 33 to 46, with one blank on either side.
    const int x1 = 40 - n / 2;
    con::TEXTBACKGROUND(background);
    MY_WINDOW(x1 - 2, 11, n + 4, 1, 0);
    // MY_WINDOW leaves the foreground at 0, so the text needs its own colour.
    con::TEXTCOLOR(15);
    con::GOTOXY(x1, 12);
    con::CPUTS(texter);
}

}  // namespace

void SMALL_WINDOW(int tlx, int tly, int width, int height, int col) {
    draw_frame(SINGLE, tlx, tly, width, height, col);
}

void MY_WINDOW(int tlx, int tly, int width, int height, int col) {
    draw_frame(DOUBLE, tlx, tly, width, height, col);
    con::TEXTCOLOR(SHADOW_COLOUR);
    // The shadow takes one column right of the box and one row below it, both starting one place
    // in, and the two meet at the lower right corner.
    for (int row = tly + 1; row <= tly + height + 1; ++row) {
        con::GOTOXY(tlx + width, row);
        put_char(SHADE);
    }
    con::GOTOXY(tlx + 1, tly + height + 2);
    put_char(SHADE, width);
    con::TEXTCOLOR(col);
}

void CENTER(const char* mush, int y) {
    // Centres on an 80-column row: 15 characters start at column 33.
    con::GOTOXY(40 - static_cast<int>(std::strlen(mush)) / 2, y);
    con::CPUTS(mush);
}

void BOX_ERROR(const char* texter) { message_box(texter, 4); }
void BOX_MESSAGE(const char* texter) { message_box(texter, 2); }

void MY_BAR(int col) {
    // Starts wherever the cursor stands.
    con::TEXTCOLOR(col);
    put_char('\xCD', 80);
}

void FILLSCREEN(int col, int lines) {
    con::TEXTCOLOR(col);
    // Column 0 lies outside every window: the move is ignored and the fill
    // starts at the cursor.
    con::GOTOXY(0, 2);
    // Fills lines - 1 rows, so 25 gives 24.
    for (int row = 1; row < lines; ++row) put_char(SHADE, 80);
}

}  // namespace tk

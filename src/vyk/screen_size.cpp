/*
 * Fits the viewer to a console whose size can change: the geometry globals are taken from the
 * console, and the frame, status row and text window are painted from them. A resize arrives as a
 * key, so wait_for_key repaints and waits again until another key comes. Screens are kept in a
 * caller's buffer and put back cropped if the size has changed.
 */
#include "vyk/screen_size.h"

#include <algorithm>

#include "console/console.h"
#include "console/keys.h"
#include "vyk/art_view.h"
#include "vyk/painter.h"
#include "vyk/reader.h"
#include "vyk/services.h"

namespace vyk {

void take_screen_geometry() {
    const con::ScreenSize size = con::screen_size();
    TOP = 1;
    LEFT = 0;
    BOTTOM = static_cast<unsigned>(size.rows);
    // One past the last column, so 80 columns give 81 and last_column() gives 80.
    RIGHT = static_cast<unsigned>(size.cols) + 1;
    SCREEN_WIDTH = static_cast<unsigned>(size.cols);
}

void park_cursor() { con::GOTOXY(last_column(), status_row()); }

void clear_status_row() { clear_area(1, status_row(), last_column(), status_row()); }

void write_on_status_row(const char* text) {
    con::GOTOXY(1, status_row());
    // The clamp keeps the precision from going negative, which printf rules treat as no limit.
    con::CPRINTF("%.*s", std::max(0, last_column() - 1), text);
}

bool is_resize_key() { return CHARCODE == 0 && SCANCODE == con::key::scan::RESIZE; }

namespace {

void frame_at_new_size() {
    take_screen_geometry();
    DRAWBOX();
    con::TEXTATTR(HIGH_INTEN);
    clear_status_row();
}

}  // namespace

void repaint_at_new_size() {
    if (art_on_view()) {
        frame_at_new_size();
        return repaint_art();
    }
    // Back to the window's top line, its rows as wide as they were painted.
    RCDS_READ = 0;
    LINES_READ = 0;
    while (LINES_READ < SCREEN_LINES)
        if (FPREVLINE() == -1) break;
    // Kept now because frame_at_new_size overwrites SCREEN_WIDTH.
    const unsigned width = SCREEN_WIDTH;
    frame_at_new_size();
    // Wrapped lines of another width are other lines: no number fits them.
    if (WRAP_MODE == 1 && SCREEN_WIDTH != width) LINE_NUMBER = -1;
    if (FILE_IS_EMPTY == 1) {
        con::GOTOXY(static_cast<int>(LEFT) + 1, static_cast<int>(TOP) + 1);
        con::CPUTS(EMPTYFILE);
        park_cursor();
        return;
    }
    FILL_WINDOW();
    SHOW_LINE_NUM();
}

void wait_for_key(const std::function<void()>& repaint) {
    for (GETKEY(); is_resize_key(); GETKEY()) repaint();
}

bool save_screen(unsigned char* buf) {
    const con::ScreenSize now = con::screen_size();
    if (now.cols * now.rows > SCREEN_SAVE_SIZE.cols * SCREEN_SAVE_SIZE.rows) return false;
    con::GETTEXT(1, 1, now.cols, now.rows, buf);
    return true;
}

void put_back_screen(const unsigned char* buf) {
    const con::ScreenSize now = con::screen_size();
    if (now == SCREEN_SAVE_SIZE) {
        con::PUTTEXT(1, 1, now.cols, now.rows, buf);
        return;
    }
    // Set before clear_area, which blanks in the attribute in force.
    con::TEXTATTR(0x07);
    clear_area(1, 1, now.cols, now.rows);
    const int cols = std::min(now.cols, SCREEN_SAVE_SIZE.cols);
    // Rows are found by the saved width, not the cropped one: saved at 80 columns, row 3 starts at
    // byte 320.
    for (int y = 1; y <= std::min(now.rows, SCREEN_SAVE_SIZE.rows); ++y)
        con::PUTTEXT(1, y, cols, y, buf + static_cast<std::ptrdiff_t>((y - 1) * SCREEN_SAVE_SIZE.cols * 2));
}

}  // namespace vyk

// Window, attribute, cursor and text output on the screen model.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "backend.h"
#include "console_internal.h"

namespace con {

namespace {

// Corners are 1-based and inclusive: on an 80x25 screen 1,1,80,25 passes and 1,1,81,25 does not.
// The functions that take a rectangle call this before they touch a cell.
bool rect_on_screen(int l, int t, int r, int b) {
    const Screen& s = model();
    return l >= 1 && t >= 1 && r <= s.cols && b <= s.rows && l <= r && t <= b;
}

}  // namespace

// A rectangle that does not fit changes nothing. One that fits also moves the cursor to its top
// left corner, so the cursor starts out inside the new window.
void WINDOW(int l, int t, int r, int b) {
    if (!rect_on_screen(l, t, r, b)) return;
    Screen& s = model();
    s.win_left = l;
    s.win_top = t;
    s.win_right = r;
    s.win_bottom = b;
    s.cur_x = l;
    s.cur_y = t;
}

// Takes window coordinates: with the window's left edge at column 10, x = 3 lands on screen column
// 10 + 3 - 1 = 12. A target outside the window leaves the cursor where it was.
void GOTOXY(int x, int y) {
    Screen& s = model();
    const int ax = s.win_left + x - 1;
    const int ay = s.win_top + y - 1;
    if (x < 1 || y < 1 || ax > s.win_right || ay > s.win_bottom) return;
    s.cur_x = ax;
    s.cur_y = ay;
}

ScreenSize screen_size() { return model().size(); }

TextWindow text_window() {
    const Screen& s = model();
    return {s.win_left, s.win_top, s.win_right, s.win_bottom};
}

// The reverse of GOTOXY's sum. The result can fall outside the window's own range while the cursor
// is parked outside it.
int WHEREX() { return model().cur_x - model().win_left + 1; }
int WHEREY() { return model().cur_y - model().win_top + 1; }

void set_letter_width(int dots) {
    if (dots == LETTER_WIDTH_EIGHT || dots == LETTER_WIDTH_NINE) model().letter_width = dots;
}

void TEXTATTR(int a) { model().attr = static_cast<unsigned char>(a); }
// Takes the foreground and the blink bit from n and keeps the background: attribute 1Fh with n =
// 8Eh gives 10h | 8Eh = 9Eh. An n without bit 7 therefore turns blinking off.
void TEXTCOLOR(int n) {
    Screen& s = model();
    s.attr = static_cast<unsigned char>((s.attr & 0x70) | (n & 0x8F));
}
// Replaces bits 4 to 6 alone, so blink and foreground stay: attribute 9Eh with n = 4 gives 8Eh |
// 40h = CEh.
void TEXTBACKGROUND(int n) {
    Screen& s = model();
    s.attr = static_cast<unsigned char>((s.attr & 0x8F) | ((n & 0x07) << 4));
}
int GETATTR() { return model().attr; }

void CLRSCR() {
    Screen& s = model();
    scroll_rect(s, s.win_left, s.win_top, s.win_right, s.win_bottom, 0, s.attr);
    s.cur_x = s.win_left;
    s.cur_y = s.win_top;
}

// Blanks from the cursor through the window's right edge in the current attribute, without moving
// the cursor. With the cursor right of the window the loop does not run.
void CLREOL() {
    Screen& s = model();
    for (int x = s.cur_x; x <= s.win_right; ++x) s.at(x, s.cur_y) = Cell{' ', s.attr};
}

// Carriage return and line feed are separate moves here: a line feed keeps the column, so callers
// send both to start a new line. STDOUT_WRITE, by contrast, adds the return itself.
void write_window_text(const char* text, std::size_t len) {
    Screen& s = model();
    // The BIOS can park the cursor outside the window; output starts inside it.
    s.cur_x = std::clamp(s.cur_x, s.win_left, s.win_right);
    s.cur_y = std::clamp(s.cur_y, s.win_top, s.win_bottom);
    for (std::size_t i = 0; i < len; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '\r':
                s.cur_x = s.win_left;
                break;
            case '\n':
                ++s.cur_y;
                break;
            case '\b':
                // Backspace stops at the window's left edge and erases nothing.
                if (s.cur_x > s.win_left) --s.cur_x;
                break;
            case '\a':
                ring_bell();
                break;
            default:
                s.at(s.cur_x, s.cur_y) = Cell{c, s.attr};
                // The wrap comes at once, not with the next character: in a window of columns 1 to
                // 80, writing at 80 leaves the cursor at column 1 of the next row.
                if (++s.cur_x > s.win_right) {
                    s.cur_x = s.win_left;
                    ++s.cur_y;
                }
                break;
        }
        // Tested after each byte, so the row is at most one past the bottom and a scroll of one
        // line is enough. A character in the bottom right cell scrolls the window straight away.
        if (s.cur_y > s.win_bottom) {
            scroll_rect(s, s.win_left, s.win_top, s.win_right, s.win_bottom, 1, s.attr);
            s.cur_y = s.win_bottom;
        }
    }
}

void CPUTS(const char* s) { write_window_text(s, std::strlen(s)); }

int CPRINTF(const char* fmt, ...) {
    char small[512];
    va_list args;
    va_start(args, fmt);
    va_list again;
    // The first vsnprintf uses up args, so a second pass over the arguments needs its own copy.
    va_copy(again, args);
    const int n = std::vsnprintf(small, sizeof small, fmt, args);
    va_end(args);
    if (n < 0) {
        va_end(again);
        return n;
    }
    // n leaves out the terminating zero: 511 characters fit the 512-byte buffer, while 512 take
    // the second pass into 513 bytes.
    if (static_cast<std::size_t>(n) < sizeof small) {
        write_window_text(small, static_cast<std::size_t>(n));
    } else {
        std::vector<char> big(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(big.data(), big.size(), fmt, again);
        write_window_text(big.data(), static_cast<std::size_t>(n));
    }
    va_end(again);
    return n;
}

// Fills buf row by row with two bytes a cell, character then attribute, so the caller must provide
// width x height x 2 bytes: 4000 for 80x25. A bad rectangle returns 0 and leaves buf alone.
int GETTEXT(int l, int t, int r, int b, void* buf) {
    if (!rect_on_screen(l, t, r, b)) return 0;
    const Screen& s = model();
    auto* out = static_cast<unsigned char*>(buf);
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x) {
            *out++ = s.at(x, y).ch;
            *out++ = s.at(x, y).attr;
        }
    return 1;
}

// Reads the layout GETTEXT writes. The cursor and the current attribute stay as they are.
int PUTTEXT(int l, int t, int r, int b, const void* buf) {
    if (!rect_on_screen(l, t, r, b)) return 0;
    Screen& s = model();
    const auto* in = static_cast<const unsigned char*>(buf);
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x) {
            s.at(x, y).ch = *in++;
            s.at(x, y).attr = *in++;
        }
    return 1;
}

int MOVETEXT(int l, int t, int r, int b, int nl, int nt) {
    const int nr = nl + (r - l);
    const int nb = nt + (b - t);
    // Both rectangles are checked before anything is copied, so the two calls below cannot refuse
    // and a move is never half done. Columns 1 to 10 moved to 5 need column 5 + 9 = 14 on the
    // screen.
    if (!rect_on_screen(l, t, r, b) || !rect_on_screen(nl, nt, nr, nb)) return 0;
    // Through a copy, so overlapping moves come out whole.
    std::vector<unsigned char> cells(static_cast<std::size_t>((r - l + 1) * (b - t + 1)) * 2);
    GETTEXT(l, t, r, b, cells.data());
    PUTTEXT(nl, nt, nr, nb, cells.data());
    return 1;
}

void _SETCURSORTYPE(int t) {
    Screen& s = model();
    switch (t) {
        case NOCURSOR:
            s.cursor_shape = CURSOR_HIDDEN;
            break;
        case SOLIDCURSOR:
            s.cursor_shape = s.monochrome ? CURSOR_BLOCK_MONO : CURSOR_BLOCK_COLOUR;
            break;
        // Any other value counts as the normal cursor.
        default:
            s.cursor_shape = s.monochrome ? CURSOR_NORMAL_MONO : CURSOR_NORMAL_COLOUR;
            break;
    }
}

// Works on the whole screen and ignores the window. It stores the character alone, so each cell
// keeps the attribute it had.
void teletype(Screen& s, unsigned char c) {
    switch (c) {
        case '\r':
            s.cur_x = 1;
            break;
        case '\n':
            ++s.cur_y;
            break;
        case '\b':
            if (s.cur_x > 1) --s.cur_x;
            break;
        case '\a':
            ring_bell();
            break;
        default:
            s.at(s.cur_x, s.cur_y).ch = c;
            if (++s.cur_x > s.cols) {
                s.cur_x = 1;
                ++s.cur_y;
            }
            break;
    }
    // After a wrap the cursor is already in column 1, so the fill comes from the bottom row's
    // first cell; after a bare line feed it comes from the cursor's own column.
    if (s.cur_y > s.rows) {
        // The teletype scrolls the whole screen, the new row taking the
        // attribute of the cell under the cursor.
        const unsigned char fill = s.at(s.cur_x, s.rows).attr;
        scroll_rect(s, 1, 1, s.cols, s.rows, 1, fill);
        s.cur_y = s.rows;
    }
}

void STDOUT_WRITE(const char* text) {
    Screen& s = model();
    for (const char* p = text; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        // teletype's line feed keeps the column, so the return goes first.
        if (c == '\n') teletype(s, '\r');
        teletype(s, c);
    }
}

}  // namespace con

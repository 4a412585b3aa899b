#include "vyk/prompt.h"

#include <cstring>

#include "console/console.h"
#include "console/keys.h"
#include "vyk/screen_size.h"
#include "vyk/services.h"

namespace vyk {

namespace {

int cursor_shape() {
    con::Registers r{};
    r.h.ah = 0x03;
    r.h.bh = 0;
    con::INT86(0x10, &r, &r);
    return r.x.cx;
}

void set_cursor_shape(int shape) {
    con::Registers r{};
    r.h.ah = 0x01;
    r.x.cx = static_cast<std::uint16_t>(shape);
    con::INT86(0x10, &r, &r);
}

void draw_field(const unsigned char* buff, int max_chars, int col, int row) {
    con::GOTOXY(col, row);
    con::CPRINTF("%-*s", max_chars - 1, reinterpret_cast<const char*>(buff));
}

int text_length(const unsigned char* buff) {
    return static_cast<int>(std::strlen(reinterpret_cast<const char*>(buff)));
}

}  // namespace

int KBDSTRING(unsigned char* buff, int max_chars, const std::function<void()>& repaint) {
    int i = 0;
    int insert_mode = 0;
    bool first_character = true;
    const unsigned cblock = GET_VIDEO_MODE() == 7 ? 0x000D : 0x0007;
    const int ctype = cursor_shape();
    int col = con::WHEREX();
    int row = con::WHEREY();

    draw_field(buff, max_chars, col, row);
    con::GOTOXY(col, row);

    for (;;) {
        GETKEY();
        if (is_resize_key()) {
            if (repaint) repaint();
            col = con::WHEREX();
            row = con::WHEREY();
            set_cursor_shape(ctype);
            draw_field(buff, max_chars, col, row);
            con::GOTOXY(col + i, row);
            if (insert_mode) set_cursor_shape(static_cast<int>(cblock));
            continue;
        }
        const int tcol = con::WHEREX();
        const int trow = con::WHEREY();
        const int len = text_length(buff);

        if (CHARCODE == con::key::chr::ESC) {
            std::memset(buff, 0, static_cast<std::size_t>(max_chars));
            break;
        }
        if (CHARCODE == 0) {
            switch (SCANCODE) {
                case con::key::scan::INS:
                    insert_mode = !insert_mode;
                    set_cursor_shape(insert_mode ? static_cast<int>(cblock) : ctype);
                    break;
                case con::key::scan::HOME:
                    i = 0;
                    con::GOTOXY(col, row);
                    break;
                case con::key::scan::END:
                    i = len;
                    con::GOTOXY(col + len, row);
                    break;
                case con::key::scan::DEL:
                    if (i < len) std::memmove(buff + i, buff + i + 1, static_cast<std::size_t>(len - i));
                    draw_field(buff, max_chars, col, row);
                    con::GOTOXY(tcol, trow);
                    break;
                case con::key::scan::RIGHT:
                    if (i < len) {
                        ++i;
                        con::GOTOXY(tcol + 1, trow);
                    }
                    break;
                case con::key::scan::LEFT:
                    if (i > 0) {
                        --i;
                        con::GOTOXY(tcol - 1, trow);
                    }
                    break;
                default:
                    break;
            }
            continue;
        }
        if (CHARCODE == con::key::chr::BACKSPACE) {
            // Backspace only moves back: the character stays to be typed over.
            if (i > 0) {
                --i;
                con::GOTOXY(tcol - 1, trow);
            }
            continue;
        }
        if (CHARCODE == con::key::chr::ENTER) break;
        if (CHARCODE < 32) continue;

        const unsigned char c = CHARCODE;
        if (i == max_chars - 1) continue;
        if (first_character) {
            first_character = false;
            // Typing at once replaces the old text; it stays for editing otherwise.
            if (i == 0 && insert_mode == 0) {
                std::memset(buff, 0, static_cast<std::size_t>(max_chars));
                draw_field(buff, max_chars, col, row);
                con::GOTOXY(col, row);
            }
        }
        const int cur = text_length(buff);
        if (insert_mode) {
            // A full text loses its last character to make room.
            for (int j = (cur - 1 < max_chars - 3 ? cur - 1 : max_chars - 3); j >= i; --j) buff[j + 1] = buff[j];
            buff[i] = c;
            ++i;
            buff[cur + 1 < max_chars - 1 ? cur + 1 : max_chars - 1] = 0;
            set_cursor_shape(ctype);
            draw_field(buff, max_chars, col, row);
            con::GOTOXY(tcol + 1, trow);
            set_cursor_shape(static_cast<int>(cblock));
        } else {
            if (i == cur) buff[i + 1] = 0;
            buff[i] = c;
            ++i;
            con::CPRINTF("%c", c);
        }
    }
    set_cursor_shape(ctype);
    return 0;
}

}  // namespace vyk

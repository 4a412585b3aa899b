#include "vyk/prompt.h"

#include <algorithm>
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

// The field's place on its row and the part of the text it shows. It is as
// wide as the longest text, or stops short of the row's last column when
// the row is short: the cursor may stand there after the last place shown,
// but nothing is written there (on the screen's last row that would scroll
// the screen). A longer text scrolls within the field.
struct Field {
    int col;
    int row;
    int width;
    int first = 0;  // the text's first character shown

    Field(int max_chars, int at_col, int at_row)
        : col(at_col), row(at_row), width(std::clamp(con::screen_size().cols - at_col, 0, max_chars - 1)) {}

    // Keeps place i of the text in view; true when the part shown moved.
    bool follow(int i) {
        const int was = first;
        first = std::clamp(first, i - width, i);
        return first != was;
    }
    void draw(const unsigned char* buff) const {
        con::GOTOXY(col, row);
        con::CPRINTF("%-*.*s", width, width, reinterpret_cast<const char*>(buff) + first);
    }
    void put_cursor(int i) const { con::GOTOXY(col + i - first, row); }
    // Draws the text again when the part shown moved; the cursor to place i.
    void show(const unsigned char* buff, int i) {
        if (follow(i)) draw(buff);
        put_cursor(i);
    }
};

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
    Field field(max_chars, con::WHEREX(), con::WHEREY());

    field.draw(buff);
    field.put_cursor(i);

    for (;;) {
        GETKEY();
        if (is_resize_key()) {
            if (repaint) repaint();
            field = Field(max_chars, con::WHEREX(), con::WHEREY());
            field.follow(i);
            set_cursor_shape(ctype);
            field.draw(buff);
            field.put_cursor(i);
            if (insert_mode) set_cursor_shape(static_cast<int>(cblock));
            continue;
        }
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
                    field.show(buff, i);
                    break;
                case con::key::scan::END:
                    i = len;
                    field.show(buff, i);
                    break;
                case con::key::scan::DEL:
                    if (i < len) std::memmove(buff + i, buff + i + 1, static_cast<std::size_t>(len - i));
                    field.draw(buff);
                    field.put_cursor(i);
                    break;
                case con::key::scan::RIGHT:
                    if (i < len) field.show(buff, ++i);
                    break;
                case con::key::scan::LEFT:
                    if (i > 0) field.show(buff, --i);
                    break;
                default:
                    break;
            }
            continue;
        }
        if (CHARCODE == con::key::chr::BACKSPACE) {
            // Backspace only moves back: the character stays to be typed over.
            if (i > 0) field.show(buff, --i);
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
                field.draw(buff);
                field.put_cursor(i);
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
            field.follow(i);
            field.draw(buff);
            field.put_cursor(i);
            set_cursor_shape(static_cast<int>(cblock));
        } else {
            if (i == cur) buff[i + 1] = 0;
            buff[i] = c;
            ++i;
            if (field.follow(i)) {
                field.draw(buff);
                field.put_cursor(i);
            } else {
                con::CPRINTF("%c", c);
            }
        }
    }
    set_cursor_shape(ctype);
    return 0;
}

}  // namespace vyk

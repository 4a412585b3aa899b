#include "display.h"

#include "console/cp437.h"
#include "palette.h"

namespace con::term {

namespace {

// The PC's pictures for control codes are drawn wider than one column by some
// terminals' fonts or width tables; after one, the cursor is placed afresh.
bool may_misplace_cursor(unsigned char ch) { return ch < 0x20 || ch == 0x7F; }

}  // namespace

Display::Display(const Capabilities& caps, Address address) : caps_(caps), address_(address) {}

// Made at first use: a screen holds a handful of the 256, and a start would
// wait for them all.
const std::string& Display::pen(unsigned char attr) {
    if (!pen_made_[attr]) {
        pens_[attr] = attribute_pen(attr, caps_, bright_backgrounds_);
        pen_made_[attr] = true;
    }
    return pens_[attr];
}

void Display::invalidate() {
    valid_ = false;
    pen_ = -1;
    at_x_ = at_y_ = -1;
    cursor_x_ = cursor_y_ = -1;
    cursor_visible_ = cursor_block_ = -1;
}

void Display::put_cell(int x, int y, int cols, const Cell& cell, std::string* out) {
    if (at_x_ != x || at_y_ != y) *out += address_(y - 1, x - 1);
    if (pen_ != cell.attr) {
        *out += pen(cell.attr);
        pen_ = cell.attr;
    }
    // Printable ASCII is its own UTF-8, and most of a screen.
    if (cell.ch >= 0x20 && cell.ch < 0x7F) out->push_back(static_cast<char>(cell.ch));
    else *out += cp437_utf8(cell.ch);
    at_y_ = y;
    // At the last column the terminal's cursor stays put (wrap is off).
    at_x_ = x < cols && !may_misplace_cursor(cell.ch) ? x + 1 : -1;
}

void Display::put_cursor(const Screen& screen, bool cells_sent, std::string* out) {
    const int visible = screen.cursor_visible() ? 1 : 0;
    if (cells_sent || cursor_x_ != screen.cur_x || cursor_y_ != screen.cur_y) {
        *out += address_(screen.cur_y - 1, screen.cur_x - 1);
        at_x_ = screen.cur_x;
        at_y_ = screen.cur_y;
        cursor_x_ = screen.cur_x;
        cursor_y_ = screen.cur_y;
    }
    if (visible) {
        const int block = screen.cursor_block() ? 1 : 0;
        // Steady shapes would not blink as the PC's cursor does: 1 and 3 blink.
        if (block != cursor_block_ && !caps_.cursor_style[1].empty())
            *out += caps_.cursor_style[block ? 1 : 3];
        cursor_block_ = block;
    }
    if (visible != cursor_visible_)
        *out += visible ? caps_.show_cursor : caps_.hide_cursor;
    cursor_visible_ = visible;
}

std::string Display::frame(const Screen& screen) {
    std::string out;
    bool cells_sent = false;
    if (screen.size() != shown_size_) {
        valid_ = false;
        shown_size_ = screen.size();
        shown_.resize(static_cast<std::size_t>(screen.cols * screen.rows));
    }
    // Every pen with bit 7 means another thing now.
    if (screen.bright_backgrounds != bright_backgrounds_) {
        bright_backgrounds_ = screen.bright_backgrounds;
        pen_made_.reset();
        pen_ = -1;
        valid_ = false;
    }
    // A full paint is a byte or so a cell, and grows the string many times.
    if (!valid_) out.reserve(static_cast<std::size_t>(screen.cols * screen.rows) * 2);
    for (int y = 1; y <= screen.rows; ++y) {
        for (int x = 1; x <= screen.cols; ++x) {
            const Cell& cell = screen.at(x, y);
            Cell& shown = shown_[static_cast<std::size_t>((y - 1) * screen.cols + (x - 1))];
            if (valid_ && shown == cell) continue;
            // The cursor is hidden while cells are drawn, so it does not run
            // across the screen.
            if (!cells_sent && cursor_visible_ != 0) out += caps_.hide_cursor;
            cells_sent = true;
            put_cell(x, y, screen.cols, cell, &out);
            shown = cell;
        }
    }
    valid_ = true;
    if (cells_sent) cursor_visible_ = 0;
    put_cursor(screen, cells_sent, &out);
    return out;
}

}  // namespace con::term

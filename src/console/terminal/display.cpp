#include "display.h"

#include <algorithm>
#include <cstring>

#include "console/cp437.h"
#include "palette.h"

namespace con::term {

namespace {

// The PC's pictures for control codes are drawn wider than one column by some
// terminals' fonts or width tables; after one, the cursor is placed afresh.
bool may_misplace_cursor(unsigned char ch) { return ch < 0x20 || ch == 0x7F; }

// A PC glyph is at most three bytes of UTF-8 (all are in the BMP).
constexpr std::size_t MAX_GLYPH_BYTES = 3;

// The glyph table's strings as fixed words, copied whole without a length test.
struct Glyph {
    char bytes[4];
    unsigned char length;
};

const std::array<Glyph, 256>& glyphs() {
    static const std::array<Glyph, 256> table = [] {
        std::array<Glyph, 256> t{};
        for (int c = 0; c < 256; ++c) {
            const std::string& utf8 = cp437_utf8(static_cast<unsigned char>(c));
            std::memcpy(t[c].bytes, utf8.data(), std::min(utf8.size(), MAX_GLYPH_BYTES));
            t[c].length = static_cast<unsigned char>(std::min(utf8.size(), MAX_GLYPH_BYTES));
        }
        return t;
    }();
    return table;
}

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

// Cells of one attribute go out together: the pen is set once, and the
// glyphs are gathered here and appended in one copy.
int Display::put_run(const Cell* row, Cell* shown, int x, int y, int cols, std::string* out) {
    if (at_x_ != x + 1 || at_y_ != y) *out += address_(y - 1, x);
    const unsigned char attr = row[x].attr;
    if (pen_ != attr) {
        *out += pen(attr);
        pen_ = attr;
    }
    // Room for a row of the widest glyphs, and a spare word for the copy below.
    std::array<char, MAX_SCREEN_COLS * MAX_GLYPH_BYTES + sizeof(Glyph::bytes)> buf;
    std::size_t n = 0;
    bool misplaced = false;
    do {
        const unsigned char ch = row[x].ch;
        shown[x] = row[x];
        ++x;
        // Printable ASCII is its own UTF-8, and most of a screen.
        if (ch >= 0x20 && ch < 0x7F) {
            buf[n++] = static_cast<char>(ch);
            continue;
        }
        const Glyph& glyph = glyphs()[ch];
        std::memcpy(&buf[n], glyph.bytes, sizeof glyph.bytes);
        n += glyph.length;
        misplaced = may_misplace_cursor(ch);
    } while (!misplaced && x < cols && row[x].attr == attr && !(valid_ && shown[x] == row[x]));
    out->append(buf.data(), n);
    at_y_ = y;
    // At the last column the terminal's cursor stays put (wrap is off).
    at_x_ = x < cols && !misplaced ? x + 1 : -1;
    return x;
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
        const Cell* row = &screen.at(1, y);
        Cell* shown = &shown_[static_cast<std::size_t>((y - 1) * screen.cols)];
        for (int x = 0; x < screen.cols;) {
            if (valid_ && shown[x] == row[x]) {
                ++x;
                continue;
            }
            // The cursor is hidden while cells are drawn, so it does not run
            // across the screen.
            if (!cells_sent && cursor_visible_ != 0) out += caps_.hide_cursor;
            cells_sent = true;
            x = put_run(row, shown, x, y, screen.cols, &out);
        }
    }
    valid_ = true;
    if (cells_sent) cursor_visible_ = 0;
    put_cursor(screen, cells_sent, &out);
    return out;
}

}  // namespace con::term

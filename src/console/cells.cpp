/*
 * Reshapes, clears and scrolls the cell array and reads the cursor's scan lines. Cells lie row by
 * row with cols as the stride, so a new width moves nearly every cell, and resize does that in
 * place. scroll_rect checks no bounds: its caller clips the rectangle to the screen first.
 */
#include "cells.h"

#include <algorithm>

namespace con {

bool Screen::cursor_visible() const {
    const int start = cursor_shape >> 8;
    const int end = cursor_shape & 0xFF;
    return (start & 0x20) == 0 && start <= end;
}

// A block starts in the upper half of its lines: 0x0007 gives 0 < 4, a block, while 0x0607 gives 6
// < 4, an underline.
bool Screen::cursor_block() const {
    const int start = (cursor_shape >> 8) & 0x1F;
    const int end = cursor_shape & 0x1F;
    return start < (end + 1) / 2;
}

void Screen::resize(ScreenSize size) {
    const int was_cols = cols;
    const int was_rows = rows;
    if (size.cols == was_cols && size.rows == was_rows) return;
    // Moved in place, each cell before its old place is written over:
    // forwards when rows get shorter, backwards when they get longer.
    const auto move = [&](int x, int y) {
        const bool kept = x <= was_cols && y <= was_rows;
        cells[static_cast<std::size_t>((y - 1) * size.cols + x - 1)] =
            kept ? cells[static_cast<std::size_t>((y - 1) * was_cols + x - 1)] : Cell{};
    };
    // From 80 to 120 columns the first cell of row 2 goes from index 80 to 120; walking forwards
    // would overwrite old cells not yet moved.
    if (size.cols <= was_cols) {
        for (int y = 1; y <= size.rows; ++y)
            for (int x = 1; x <= size.cols; ++x) move(x, y);
    } else {
        for (int y = size.rows; y >= 1; --y)
            for (int x = size.cols; x >= 1; --x) move(x, y);
    }
    cols = size.cols;
    rows = size.rows;
    win_left = win_top = 1;
    win_right = cols;
    win_bottom = rows;
    cur_x = std::min(cur_x, cols);
    cur_y = std::min(cur_y, rows);
}

void Screen::reset() {
    // Taken before the state below sets cols and rows back to 80x25, so a larger screen's cells
    // are blanked too.
    const int used = std::max(cols * rows, SCREEN_COLS * SCREEN_ROWS);
    std::fill_n(cells.begin(), used, Cell{});
    static_cast<ScreenState&>(*this) = ScreenState{};
}

void scroll_rect(Screen& s, int l, int t, int r, int b, int lines, unsigned char attr) {
    const int height = b - t + 1;
    const Cell blank{' ', attr};
    if (lines == 0 || lines >= height || -lines >= height) {
        for (int y = t; y <= b; ++y)
            for (int x = l; x <= r; ++x) s.at(x, y) = blank;
        return;
    }
    if (lines > 0) {
        for (int y = t; y <= b; ++y)
            for (int x = l; x <= r; ++x) s.at(x, y) = y + lines <= b ? s.at(x, y + lines) : blank;
    } else {
        const int n = -lines;
        for (int y = b; y >= t; --y)
            for (int x = l; x <= r; ++x) s.at(x, y) = y - n >= t ? s.at(x, y - n) : blank;
    }
}

}  // namespace con

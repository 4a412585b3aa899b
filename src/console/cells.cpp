/*
 * Decodes the cursor shape and scrolls rectangles of cells in place.
 */
#include "cells.h"

#include <algorithm>

namespace con {

bool Screen::cursor_visible() const {
    const int start = cursor_shape >> 8;
    const int end = cursor_shape & 0xFF;
    return (start & 0x20) == 0 && start <= end;
}

// A block starts in the upper half of its scan lines: 0x0007 passes with 0 < 4, while 0x0607 fails
// with 6 < 4.
bool Screen::cursor_block() const {
    const int start = (cursor_shape >> 8) & 0x1F;
    const int end = cursor_shape & 0x1F;
    return start < (end + 1) / 2;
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
        // Rows are copied from the top down, so each source row is read before it is overwritten;
        // scrolling down runs from the bottom for the same reason.
        for (int y = t; y <= b; ++y)
            for (int x = l; x <= r; ++x) s.at(x, y) = y + lines <= b ? s.at(x, y + lines) : blank;
    } else {
        const int n = -lines;
        for (int y = b; y >= t; --y)
            for (int x = l; x <= r; ++x) s.at(x, y) = y - n >= t ? s.at(x, y - n) : blank;
    }
}

}  // namespace con

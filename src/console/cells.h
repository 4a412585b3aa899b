// The screen model: the cells shown, the window, the attribute and the cursor.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "console.h"

namespace con {

struct Cell {
    unsigned char ch = ' ';
    unsigned char attr = 0x07;
    bool operator==(const Cell&) const = default;
};

// All of a screen but its cells, so that a screen is reset without a copy
// of the whole cell array.
struct ScreenState {
    int cols = SCREEN_COLS, rows = SCREEN_ROWS;
    // Window, 1-based absolute, inclusive.
    int win_left = 1, win_top = 1, win_right = SCREEN_COLS, win_bottom = SCREEN_ROWS;
    // Cursor, 1-based absolute.
    int cur_x = 1, cur_y = 1;
    std::uint16_t cursor_shape = CURSOR_NORMAL_COLOUR;
    unsigned char attr = 0x07;
    unsigned char border = 0;
    bool monochrome = false;
    // Bit 7 of an attribute: the bright half of the background (INT 10h
    // AX=1003h, BL 0) in place of blink.
    bool bright_backgrounds = false;
    // Dots a character takes across in a picture of the screen: the VGA's
    // 9-dot letters, or 8 (its sequencer's clocking mode).
    int letter_width = LETTER_WIDTH_NINE;
};

struct Screen : ScreenState {
    // Row by row, cols cells a row: the first cols * rows are the screen;
    // the cells past them show nothing.
    std::array<Cell, MAX_SCREEN_COLS * MAX_SCREEN_ROWS> cells{};

    Cell& at(int x, int y) { return cells[static_cast<std::size_t>((y - 1) * cols + (x - 1))]; }
    const Cell& at(int x, int y) const { return cells[static_cast<std::size_t>((y - 1) * cols + (x - 1))]; }
    ScreenSize size() const { return {cols, rows}; }
    // The background colour of an attribute on this screen (0-15).
    int background(unsigned char attr) const { return attr >> 4 & (bright_backgrounds ? 0x0F : 0x07); }
    // Whether a cell of this attribute blinks.
    bool blinks(unsigned char attr) const { return (attr & 0x80) && !bright_backgrounds; }
    // A text mode of another size: the cells that both sizes hold stay, the
    // new ones are blank; the window is the whole screen, the cursor inside it.
    void resize(ScreenSize size);
    // As a new screen: writes only the cells either size holds, a few pages
    // where the whole array is some thirty.
    void reset();
    bool cursor_visible() const;
    bool cursor_block() const;
};

// Scrolls the absolute rectangle up (lines > 0) or down (lines < 0), filling the
// opened rows with blanks in attr; lines 0 (or at least the height) clears it.
void scroll_rect(Screen& s, int l, int t, int r, int b, int lines, unsigned char attr);

}  // namespace con

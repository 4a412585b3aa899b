/*
 * Renders a text screen into a 32-bit pixel buffer cell by cell, then paints the cursor over it.
 * The blink phase decides whether blinking characters and the cursor appear. Rows lie
 * PICTURE_WIDTH apart whatever the letter width, so a narrower picture leaves the right end of
 * each row untouched.
 */
#include "vga_picture.h"

namespace con::win {

namespace {

// The line-drawing characters carry their eighth column into the ninth, so
// box lines join; every other character has a background column there.
bool repeats_eighth_column(unsigned char c) { return c >= 0xC0 && c <= 0xDF; }

void draw_cell(const Cell& cell, int background, const Font& font, bool show_glyph, bool nine_dots,
               std::uint32_t* at) {
    const std::uint32_t fg = argb(vga_rgb(cell.attr & 0x0F));
    const std::uint32_t bg = argb(vga_rgb(background));
    const Font::Glyph& glyph = font.glyphs[cell.ch];
    for (int y = 0; y < CELL_HEIGHT; ++y, at += PICTURE_WIDTH) {
        // A hidden character still paints its background, which wipes the glyph left from the
        // previous phase.
        const unsigned bits = show_glyph ? glyph[static_cast<std::size_t>(y)] : 0;
        for (int x = 0; x < 8; ++x) at[x] = bits & (0x80u >> x) ? fg : bg;
        if (nine_dots) at[8] = repeats_eighth_column(cell.ch) && (bits & 1) ? fg : bg;
    }
}

void draw_cursor(const Screen& screen, std::uint32_t* pixels) {
    const auto lines = cursor_scan_lines(screen.cursor_shape);
    // Positions count from 1; one off the screen would put the writes below outside the picture.
    if (!lines || screen.cur_x < 1 || screen.cur_x > SCREEN_COLS || screen.cur_y < 1 || screen.cur_y > SCREEN_ROWS)
        return;
    const std::uint32_t colour = argb(vga_rgb(screen.at(screen.cur_x, screen.cur_y).attr & 0x0F));
    // At 9 dots, column 3 of row 2 starts at 1 * 16 * 720 + 2 * 9 = 11538.
    std::uint32_t* cell = pixels + (screen.cur_y - 1) * CELL_HEIGHT * PICTURE_WIDTH + (screen.cur_x - 1) * screen.letter_width;
    for (int y = lines->first; y <= lines->last; ++y)
        for (int x = 0; x < screen.letter_width; ++x) cell[y * PICTURE_WIDTH + x] = colour;
}

}  // namespace

std::optional<ScanLines> cursor_scan_lines(std::uint16_t shape) {
    int first = shape >> 8 & 0x3F;
    int last = shape & 0x1F;
    // Bit 5 of the start byte hides the cursor, so 0x2000 gives nullopt.
    if (first & 0x20) return std::nullopt;
    if (last < 8 && first < 8) {
        if (last != first + 1) first = (first + 1) * CELL_HEIGHT / 8 - 1;
        else first = (last + 1) * CELL_HEIGHT / 8 - 2;
        last = (last + 1) * CELL_HEIGHT / 8 - 1;
    }
    if (first > last || first >= CELL_HEIGHT) return std::nullopt;
    if (last >= CELL_HEIGHT) last = CELL_HEIGHT - 1;
    return ScanLines{first, last};
}

void draw_picture(const Screen& screen, const Font& font, BlinkPhase phase, std::uint32_t* pixels) {
    const bool nine_dots = screen.letter_width == LETTER_WIDTH_NINE;
    for (int y = 1; y <= SCREEN_ROWS; ++y) {
        for (int x = 1; x <= SCREEN_COLS; ++x) {
            const Cell& cell = screen.at(x, y);
            const bool shown = !screen.blinks(cell.attr) || phase.characters;
            draw_cell(cell, screen.background(cell.attr), font, shown, nine_dots,
                      pixels + (y - 1) * CELL_HEIGHT * PICTURE_WIDTH + (x - 1) * screen.letter_width);
        }
    }
    if (phase.cursor) draw_cursor(screen, pixels);
}

}  // namespace con::win

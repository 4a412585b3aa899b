// The picture a VGA made of the text screen: 720x400 pixels of 9x16 cells,
// or 640x400 of 8x16 cells when the screen has 8-dot letters.
#pragma once

#include <cstdint>
#include <optional>

#include "console/cells.h"
#include "console/vga_palette.h"
#include "psf_font.h"

namespace con::win {

constexpr int CELL_WIDTH = LETTER_WIDTH_NINE;
constexpr int CELL_HEIGHT = 16;
// The widest picture: the length of a row in every picture buffer.
constexpr int PICTURE_WIDTH = SCREEN_COLS * CELL_WIDTH;
// The width of the picture of a screen with letters letter_width dots wide.
constexpr int picture_width(int letter_width) { return SCREEN_COLS * letter_width; }
constexpr int PICTURE_HEIGHT = SCREEN_ROWS * CELL_HEIGHT;

// Where the blink clock stands: blinking characters shown, the cursor shown.
struct BlinkPhase {
    bool characters = true;
    bool cursor = true;
    bool operator==(const BlinkPhase&) const = default;
};

// The scan lines the cursor covers in a 16-line cell. Shapes made for the
// 8-line cell of the colour adapter (end line below 8) are scaled as the VGA
// BIOS scales them; nullopt when the cursor is hidden.
struct ScanLines {
    int first, last;
    bool operator==(const ScanLines&) const = default;
};
std::optional<ScanLines> cursor_scan_lines(std::uint16_t shape);

constexpr std::uint32_t argb(Rgb c) {
    return 0xFF000000u | static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

// Draws the whole screen into pixels (picture_width(screen.letter_width) x
// PICTURE_HEIGHT, rows PICTURE_WIDTH apart, 0xAARRGGBB).
void draw_picture(const Screen& screen, const Font& font, BlinkPhase phase, std::uint32_t* pixels);

}  // namespace con::win

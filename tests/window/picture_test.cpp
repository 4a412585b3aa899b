// What the window shows, pixel by pixel: cells from the font's bitmap in the
// VGA palette, the ninth column, blinking, the cursor, the border, scaling.
#include <gtest/gtest.h>

#include "console/attach.h"
#include "console/console.h"
#include "window_fixture.h"

namespace {

using con::win::Aspect;
using con::win::CELL_HEIGHT;
using con::win::CELL_WIDTH;
using qxtest::colour;

// The window at scale 1 with a border of 8 pixels all round.
constexpr int WIDTH = 736, HEIGHT = 416, EDGE = 8;

con::Screen screen_with_cursor_hidden() {
    con::Screen s;
    s.cursor_shape = con::CURSOR_HIDDEN;
    return s;
}

class Picture : public qxtest::WindowTest {
protected:
    // Pixel (px, py) of cell (x, y) at scale 1.
    std::uint32_t cell_pixel(int x, int y, int px, int py) const {
        return pixel(EDGE + (x - 1) * CELL_WIDTH + px, EDGE + (y - 1) * CELL_HEIGHT + py);
    }
    // The cell's eight glyph columns against the test font, in its colours.
    void expect_glyph(int x, int y, unsigned char ch, unsigned char attr, bool shown = true) const {
        for (int py = 0; py < CELL_HEIGHT; ++py)
            for (int px = 0; px < 8; ++px) {
                const bool on = shown && (qxtest::test_glyph_row(ch, py) & (0x80 >> px));
                ASSERT_EQ(cell_pixel(x, y, px, py), colour(on ? attr & 15 : attr >> 4 & 7))
                    << "cell " << x << "," << y << " pixel " << px << "," << py;
            }
    }
};

TEST_F(Picture, CellsAreTheFontsBitmapInThePalettesColours) {
    open(WIDTH, HEIGHT);
    con::Screen s = screen_with_cursor_hidden();
    for (int y = 1; y <= con::SCREEN_ROWS; ++y)
        for (int x = 1; x <= con::SCREEN_COLS; ++x)
            s.at(x, y) = {static_cast<unsigned char>(x * 7 + y * 31), static_cast<unsigned char>((x * 3 + y) & 0x7F)};
    shoot(s);
    ASSERT_EQ(width, WIDTH);
    ASSERT_EQ(height, HEIGHT);
    for (int y = 1; y <= con::SCREEN_ROWS; y += 3)
        for (int x = 1; x <= con::SCREEN_COLS; x += 5) expect_glyph(x, y, s.at(x, y).ch, s.at(x, y).attr);
    expect_glyph(80, 25, s.at(80, 25).ch, s.at(80, 25).attr);
}

// Both glyphs have their eighth column lit on row 5; only the line carries it
// into the ninth, so box lines join and letters keep their gap.
TEST_F(Picture, NinthColumnRepeatsTheEighthOnlyForLineDrawingCharacters) {
    open(WIDTH, HEIGHT);
    con::Screen s = screen_with_cursor_hidden();
    s.at(1, 1) = {0xC4, 0x1F};
    s.at(2, 1) = {0x41, 0x1F};
    s.at(3, 1) = {0xDF, 0x1F};
    s.at(4, 1) = {0xBF, 0x1F};
    shoot(s);
    EXPECT_EQ(cell_pixel(1, 1, 7, 5), colour(15));
    EXPECT_EQ(cell_pixel(1, 1, 8, 5), colour(15));
    EXPECT_EQ(cell_pixel(2, 1, 7, 5), colour(15));
    EXPECT_EQ(cell_pixel(2, 1, 8, 5), colour(1));
    for (int py = 0; py < CELL_HEIGHT; ++py) {
        const bool dfh_last = qxtest::test_glyph_row(0xDF, py) & 1;
        EXPECT_EQ(cell_pixel(3, 1, 8, py), colour(dfh_last ? 15 : 1)) << py;
        EXPECT_EQ(cell_pixel(4, 1, 8, py), colour(1)) << py;  // BFh lies below the range
    }
}

// 8-dot letters: a 640-pixel picture centred where the 720 one was, each
// cell 8 dots on, the line characters' eighth column no longer repeated; the
// 4:3 shape then makes a pixel 1.2 times as high (3x4 at scale 3). Back to 9
// dots, the picture fills its old place again.
TEST_F(Picture, EightDotLettersMakeANarrowerPictureWithoutTheNinthColumn) {
    struct Case {
        const char* name;
        int width, height;
        Aspect aspect;
        int sx, sy;
    };
    const Case cases[] = {{"x1", WIDTH, HEIGHT, Aspect::square, 1, 1}, {"4:3 at 3x4", 2300, 1700, Aspect::four_three, 3, 4}};
    for (const Case& c : cases) {
        open(c.width, c.height, c.aspect);
        con::Screen s = screen_with_cursor_hidden();
        s.letter_width = con::LETTER_WIDTH_EIGHT;
        s.border = 4;
        s.at(1, 1) = {0xC4, 0x1F};
        s.at(2, 1) = {0xC4, 0x2E};
        s.at(80, 25) = {0xDB, 0x0E};
        shoot(s);
        const int ox = (c.width - 640 * c.sx) / 2, oy = (c.height - 400 * c.sy) / 2;
        const auto at = [&](int cx, int cy, int px, int py) {
            return pixel(ox + ((cx - 1) * 8 + px) * c.sx, oy + ((cy - 1) * CELL_HEIGHT + py) * c.sy);
        };
        EXPECT_EQ(pixel(ox - 1, oy), colour(4)) << c.name;
        EXPECT_EQ(pixel(ox + 640 * c.sx, oy + 400 * c.sy - 1), colour(4)) << c.name;
        const bool last_lit = qxtest::test_glyph_row(0xDB, CELL_HEIGHT - 1) & 1;
        EXPECT_EQ(pixel(ox + 640 * c.sx - 1, oy + 400 * c.sy - 1), colour(last_lit ? 14 : 0)) << c.name;
        EXPECT_EQ(pixel(ox, oy + 400 * c.sy), colour(4)) << c.name;
        for (int py = 0; py < CELL_HEIGHT; ++py)
            for (int px = 0; px < 8; ++px) {
                const bool on = qxtest::test_glyph_row(0xC4, py) & (0x80 >> px);
                ASSERT_EQ(at(1, 1, px, py), colour(on ? 15 : 1)) << c.name << " pixel " << px << "," << py;
                ASSERT_EQ(at(2, 1, px, py), colour(on ? 14 : 2)) << c.name << " pixel " << px << "," << py;
            }
        s.letter_width = con::LETTER_WIDTH_NINE;
        shoot(s);
        EXPECT_EQ(pixel((c.width - 720 * c.sx) / 2 - 1, oy), colour(4)) << c.name;
        const bool first_lit = qxtest::test_glyph_row(0xC4, 0) & 0x80;
        EXPECT_EQ(pixel((c.width - 720 * c.sx) / 2, oy), colour(first_lit ? 15 : 1)) << c.name;
        window.reset();
    }
}

// A window that chose its own size chooses it again for the letters' width:
// the scale step it had, reckoned for 640 pixels at 8 dots, and back at 9.
// One given its size keeps it (the test above).
TEST_F(Picture, AWindowOfItsOwnSizeFitsTheLettersWidth) {
    for (const Aspect aspect : {Aspect::square, Aspect::four_three}) {
        open(0, 0, aspect);
        con::Screen s = screen_with_cursor_hidden();
        shoot(s);
        const int nine_w = width, nine_h = height;
        int step = 0, w = 0, h = 0;
        do con::win::window_size(++step, aspect, 720, &w, &h);
        while (w < nine_w);
        ASSERT_EQ(std::pair(w, h), std::pair(nine_w, nine_h)) << "opened at a scale step";
        s.letter_width = con::LETTER_WIDTH_EIGHT;
        shoot(s);
        con::win::window_size(step, aspect, 640, &w, &h);
        EXPECT_EQ(std::pair(width, height), std::pair(w, h)) << "step " << step;
        s.letter_width = con::LETTER_WIDTH_NINE;
        shoot(s);
        EXPECT_EQ(std::pair(width, height), std::pair(nine_w, nine_h));
        window.reset();
    }
}

TEST_F(Picture, BlinkingCharactersShowInOnePhaseOnly) {
    open(WIDTH, HEIGHT);
    con::Screen s = screen_with_cursor_hidden();
    s.at(10, 5) = {0x41, 0x8E};  // blinking yellow on black
    s.at(11, 5) = {0x41, 0x0E};
    clock_ms = 0;
    shoot(s);
    expect_glyph(10, 5, 0x41, 0x0E);
    // 16 frames of 70 a second later the characters are off; bit 7 is no colour.
    clock_ms = 240;
    shoot(s);
    expect_glyph(10, 5, 0x41, 0x0E, false);
    expect_glyph(11, 5, 0x41, 0x0E);
    clock_ms = 460;
    shoot(s);
    expect_glyph(10, 5, 0x41, 0x0E);
}

// With bright backgrounds bit 7 is the background's bright half, in both
// phases of the blink clock.
TEST_F(Picture, BrightBackgroundsTakeBitSevenFromBlink) {
    open(WIDTH, HEIGHT);
    con::Screen s = screen_with_cursor_hidden();
    s.bright_backgrounds = true;
    s.at(10, 5) = {0xDB, 0xCE};  // a yellow block on light red
    s.at(11, 5) = {' ', 0xF0};   // white background
    for (const std::uint64_t ms : {0, 240}) {
        clock_ms = ms;
        shoot(s);
        EXPECT_EQ(cell_pixel(10, 5, 3, 3), colour(14)) << ms << ": the block never blinks off";
        for (int py = 0; py < CELL_HEIGHT; ++py)
            for (int px = 0; px < 8; ++px) {
                const bool on = qxtest::test_glyph_row(' ', py) & (0x80 >> px);
                ASSERT_EQ(cell_pixel(11, 5, px, py), colour(on ? 0 : 15)) << ms << " pixel " << px << "," << py;
            }
    }
}

// The frame count tells what reached the screen: nothing for an unchanged
// model in an unchanged phase, one frame when the model or the phase turns.
TEST_F(Picture, PresentsOnlyWhenTheModelOrAShownPhaseChanges) {
    open(WIDTH, HEIGHT);
    con::Screen s = screen_with_cursor_hidden();
    window->present(s);
    const std::uint64_t first = window->frames();
    clock_ms = 300;  // a turn of both phases, but nothing on screen blinks
    window->present(s);
    EXPECT_EQ(window->frames(), first);
    s.at(1, 1).attr = 0x87;
    window->present(s);
    EXPECT_EQ(window->frames(), first + 1);
    window->present(s);
    EXPECT_EQ(window->frames(), first + 1);
    clock_ms = 500;
    window->present(s);
    EXPECT_EQ(window->frames(), first + 2);
}

struct CursorCase {
    const char* name;
    std::uint16_t shape;
    int first, last;  // scan lines lit; first > last: none
};

TEST_F(Picture, CursorCoversItsScanLinesAndBlinks) {
    open(WIDTH, HEIGHT);
    const CursorCase cases[] = {
        {"normal", con::CURSOR_NORMAL_COLOUR, 14, 15},
        {"full", con::CURSOR_BLOCK_COLOUR, 1, 15},
        {"hidden", con::CURSOR_HIDDEN, 1, 0},
        {"16-line shape", 0x0A0C, 10, 12},
    };
    for (const CursorCase& c : cases) {
        con::Screen s;
        s.cursor_shape = c.shape;
        s.cur_x = 7;
        s.cur_y = 3;
        s.at(7, 3) = {0x00, 0x1C};  // blank, light red on blue: the cursor takes the foreground
        clock_ms = 0;
        shoot(s);
        for (int py = 0; py < CELL_HEIGHT; ++py) {
            const bool lit = py >= c.first && py <= c.last;
            for (int px = 0; px < CELL_WIDTH; ++px)
                ASSERT_EQ(cell_pixel(7, 3, px, py), colour(lit ? 12 : 1)) << c.name << " line " << py;
        }
        clock_ms = 120;  // 8 frames on: the cursor's off phase
        shoot(s);
        EXPECT_EQ(cell_pixel(7, 3, 0, 15), colour(1)) << c.name;
    }
}

TEST_F(Picture, BorderTakesTheColourOfSetBorderColor) {
    open(WIDTH, HEIGHT);
    con::attach(window.get());
    con::Registers r{};
    r.h.ah = 0x0B;
    r.h.bh = 0;
    r.h.bl = 0x0E;
    con::INT86(0x10, &r, &r);
    shoot(con::model());
    con::attach(nullptr);
    for (const auto& [x, y] : {std::pair{0, 0}, {WIDTH - 1, HEIGHT - 1}, {EDGE - 1, 200}, {400, HEIGHT - EDGE}})
        EXPECT_EQ(pixel(x, y), colour(14)) << x << "," << y;
    EXPECT_EQ(pixel(EDGE, EDGE), colour(0));  // the screen's own black starts inside
}

struct ScaleCase {
    const char* name;
    int width, height;
    Aspect aspect;
    int sx, sy;
};

TEST_F(Picture, ScalesByWholeNumbersCentredWithNearestNeighbours) {
    const ScaleCase cases[] = {
        {"x1", WIDTH, HEIGHT, Aspect::square, 1, 1},
        {"x1 4:3 stays square", WIDTH, HEIGHT, Aspect::four_three, 1, 1},
        {"x2", 1500, 850, Aspect::square, 2, 2},
        {"x2 in a wide window", 2000, 850, Aspect::square, 2, 2},
        {"4:3 at 2x3", 1500, 1250, Aspect::four_three, 2, 3},
        {"square in the same window", 1500, 1250, Aspect::square, 2, 2},
    };
    for (const ScaleCase& c : cases) {
        open(c.width, c.height, c.aspect);
        con::Screen s = screen_with_cursor_hidden();
        s.border = 4;
        s.at(1, 1) = {0x41, 0x1E};
        s.at(80, 25) = {0xC4, 0x2F};
        shoot(s);
        ASSERT_EQ(width, c.width) << c.name;
        const int ox = (c.width - 720 * c.sx) / 2, oy = (c.height - 400 * c.sy) / 2;
        EXPECT_EQ(pixel(ox - 1, oy), colour(4)) << c.name;
        EXPECT_EQ(pixel(ox, oy - 1), colour(4)) << c.name;
        EXPECT_EQ(pixel(ox + 720 * c.sx, oy + 400 * c.sy - 1), colour(4)) << c.name;
        // Every window pixel of the first cell and the last is its picture pixel.
        for (const auto& [cx, cy] : {std::pair{1, 1}, {80, 25}})
            for (int py = 0; py < CELL_HEIGHT * c.sy; ++py)
                for (int px = 0; px < 8 * c.sx; ++px) {
                    const con::Cell& cell = s.at(cx, cy);
                    const bool on = qxtest::test_glyph_row(cell.ch, py / c.sy) & (0x80 >> (px / c.sx));
                    ASSERT_EQ(pixel(ox + ((cx - 1) * CELL_WIDTH) * c.sx + px, oy + (cy - 1) * CELL_HEIGHT * c.sy + py),
                              colour(on ? cell.attr & 15 : cell.attr >> 4))
                        << c.name << " cell " << cx << " pixel " << px << "," << py;
                }
        window.reset();
    }
}

}  // namespace

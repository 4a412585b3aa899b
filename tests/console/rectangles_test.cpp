/*
 * Copies rectangles of cells off, onto and across the screen, and scrolls one through BIOS
 * interrupt 10h, then compares the cells with what they held before. Corners are inclusive. They
 * count from 1 in the text calls and in the model but from 0 in the BIOS registers, so row 2 is CH
 * 1.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "console/console.h"
#include "support/console_fixture.h"

namespace {

using Rectangles = qxtest::ConsoleTest;

// The letter alone repeats along diagonals: (5, 7) and (6, 6) both get 'M'. The attribute holds
// the row number, so a cell copied from the wrong row still shows.
void fill_pattern() {
    for (int y = 1; y <= 25; ++y)
        for (int x = 1; x <= 80; ++x) {
            con::model().at(x, y).ch = static_cast<unsigned char>('A' + (x + y) % 26);
            con::model().at(x, y).attr = static_cast<unsigned char>(y);
        }
}

TEST_F(Rectangles, GettextPuttextRoundTripRowByRow) {
    fill_pattern();
    // Three columns by two rows, with a character and an attribute byte for each cell. The second
    // row therefore starts at byte 3 * 2 = 6.
    std::array<unsigned char, 3 * 2 * 2> cells{};
    ASSERT_EQ(con::GETTEXT(5, 7, 7, 8, cells.data()), 1);
    EXPECT_EQ(cells[0], con::model().at(5, 7).ch);
    EXPECT_EQ(cells[1], 7);
    EXPECT_EQ(cells[6], con::model().at(5, 8).ch) << "second row after the first";
    ASSERT_EQ(con::PUTTEXT(70, 20, 72, 21, cells.data()), 1);
    EXPECT_EQ(con::model().at(72, 21), con::model().at(7, 8));
}

TEST_F(Rectangles, OffScreenRectanglesAreRefused) {
    unsigned char cell[2] = {0xAA, 0xAA};
    struct R { int l, t, r, b; };
    // Each rectangle breaks one bound: column 0, column 81, row 26, and a right edge left of the
    // left edge.
    for (R r : {R{0, 1, 1, 1}, R{80, 25, 81, 25}, R{1, 25, 1, 26}, R{5, 5, 4, 5}}) {
        EXPECT_EQ(con::GETTEXT(r.l, r.t, r.r, r.b, cell), 0);
        EXPECT_EQ(con::PUTTEXT(r.l, r.t, r.r, r.b, cell), 0);
    }
    EXPECT_EQ(cell[0], 0xAA) << "nothing copied";
    EXPECT_EQ(con::MOVETEXT(1, 1, 10, 1, 75, 1), 0) << "the target runs off the screen";
}

TEST_F(Rectangles, MovetextHandlesOverlapInEveryDirection) {
    // Right, left, down, up and diagonal. Source and target overlap in each move, so a copy in the
    // wrong order would overwrite cells before reading them.
    struct Move { int l, t, r, b, nl, nt; };
    for (Move m : {Move{2, 2, 20, 10, 7, 2}, Move{7, 2, 25, 10, 2, 2}, Move{2, 2, 20, 10, 2, 5},
                   Move{2, 5, 20, 13, 2, 2}, Move{10, 10, 30, 20, 5, 6}}) {
        fill_pattern();
        const con::Screen before = con::model();
        ASSERT_EQ(con::MOVETEXT(m.l, m.t, m.r, m.b, m.nl, m.nt), 1);
        for (int y = m.t; y <= m.b; ++y)
            for (int x = m.l; x <= m.r; ++x)
                ASSERT_EQ(con::model().at(m.nl + x - m.l, m.nt + y - m.t), before.at(x, y))
                    << "cell " << x << "," << y;
    }
}

TEST_F(Rectangles, BiosScrollsMoveTheRectangleAndFillTheOpenedRow) {
    fill_pattern();
    const con::Screen before = con::model();
    con::Registers r{};
    r.h.ah = 0x06;
    r.h.al = 1;
    r.h.bh = 0x02;
    r.h.ch = 1;  // rows 2..24, columns 1..80 as the viewer's text window
    r.h.cl = 0;
    r.h.dh = 23;
    r.h.dl = 79;
    con::INT86(0x10, &r, &r);
    EXPECT_EQ(con::model().at(1, 2), before.at(1, 3));
    EXPECT_EQ(con::model().at(80, 23), before.at(80, 24));
    EXPECT_EQ(con::model().at(1, 24), (con::Cell{' ', 0x02}));
    EXPECT_EQ(con::model().at(1, 1), before.at(1, 1));
    EXPECT_EQ(con::model().at(1, 25), before.at(1, 25));

    // Only AH changes: the test counts on the first call leaving the rectangle, line count and
    // fill attribute in the registers. Scrolling down puts the old row 3 back in place and opens
    // row 2.
    r.h.ah = 0x07;
    con::INT86(0x10, &r, &r);
    EXPECT_EQ(con::model().at(1, 3), before.at(1, 3));
    EXPECT_EQ(con::model().at(1, 2), (con::Cell{' ', 0x02}));

    r.h.ah = 0x06;
    r.h.al = 0;  // AL 0 clears the rectangle
    con::INT86(0x10, &r, &r);
    EXPECT_EQ(con::model().at(40, 12), (con::Cell{' ', 0x02}));
}

}  // namespace

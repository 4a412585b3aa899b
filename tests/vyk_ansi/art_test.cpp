// ANSI art rows as DOS drew them.
#include <gtest/gtest.h>

#include "art_cells.h"

namespace {

using ansi_test::interpret;
using ansi_test::Rows;
using ansi_test::texts;
using Texts = std::vector<std::string>;
using vyk::ansi::ArtOptions;

TEST(Art, RowsAndColoursCarriedFromTheStart) {
    // Bold adds 8 to the foreground, and ANSI red (31) is DOS colour 4, so A gets 0x0C. The colour
    // outlasts the line end, and C still has it; only ESC[0m brings back 0x07 for D.
    const Rows rows = interpret("\x1b[1;31mAB\r\nC\x1b[0mD\r\n");
    EXPECT_EQ(texts(rows), (Texts{"AB", "CD"}));
    EXPECT_EQ(rows[0][0].attr, 0x0C);
    EXPECT_EQ(rows[1][0].attr, 0x0C);
    EXPECT_EQ(rows[1][1].attr, 0x07);
    EXPECT_EQ(rows[1][2].attr, 0x07);  // light grey on black where nothing was drawn
}

TEST(Art, AFullRowGoesOnToTheNextSoCrLfAfterItGivesABlankRow) {
    // The 80th x already takes the cursor to the start of row 1. CR LF then moves on from that
    // empty row, which puts y on row 2.
    EXPECT_EQ(texts(interpret(std::string(80, 'x') + "\r\ny")), (Texts{std::string(80, 'x'), "", "y"}));
    EXPECT_EQ(texts(interpret(std::string(45, 'x'), ArtOptions{40, false})),
              (Texts{std::string(40, 'x'), "xxxxx"}));
}

TEST(Art, CursorForwardMovesRightOverCellsLeftAsTheyWere) {
    // B lands in column 4 after A and three skipped cells. The move by 200 stops at column 79,
    // where Z is drawn. Skipped cells keep 0x07 and do not take the blue background in force.
    const Rows rows = interpret("\x1b[44mA\x1b[3CB\x1b[200CZ");
    EXPECT_EQ(texts(rows)[0], "A   B" + std::string(74, ' ') + "Z");
    EXPECT_EQ(rows[0][1].attr, 0x07);
    EXPECT_EQ(rows[0][4].attr, 0x17);
}

TEST(Art, CursorMovesAndPositions) {
    struct Case {
        const char* what;
        std::string art;
        Texts rows;
    };
    // In "up and down", X is drawn on row 2 and leaves the cursor in column 1; two rows up Y goes
    // there, and one row down Z goes in column 2. Clearing the screen also takes the cursor home,
    // so X starts row 0. Some literals are split because a hex escape takes in all hex digits
    // after it: unsplit, the B after \x1a would become part of the number.
    const std::vector<Case> cases = {
        {"left", "ABC\x1b[2DX", {"AXC"}},
        {"left stops at the edge", "AB\x1b[9DX", {"XB"}},
        {"up and down", "\r\n\r\nX\x1b[2AY\x1b[BZ", {" Y", "  Z", "X"}},
        {"save and restore", "\x1b[sAB\x1b[uC", {"CB"}},
        {"a position, row then column", "\x1b[2;3HZ\x1b[HA", {"A", "  Z"}},
        {"f as H", "\x1b[1;4fQ", {"   Q"}},
        {"a line feed alone starts the next row", "ab\ncd", {"ab", "cd"}},
        {"a tab goes to the next eighth column", "a\tb", {"a       b"}},
        {"a backspace steps left", "ab\bc", {"ac"}},
        {"Ctrl+Z ends the art", "A\x1a" "B", {"A"}},
        {"erase to the row's end", "ABCD\x1b[2D\x1b[K", {"AB"}},
        {"clear the screen", "AB\r\nCD\x1b[2JX", {"X"}},
        {"private modes are read past", "\x1b[?7h\x1b[=1hA", {"A"}},
        {"an ESC without [ is its glyph", "\x1b" "A", {"\x1b" "A"}},
        {"a control sequence broken off is text", "\x1b[3\x01" "A", {"\x1b[3\x01" "A"}},
    };
    for (const Case& c : cases) EXPECT_EQ(texts(interpret(c.art)), c.rows) << c.what;
}

TEST(Art, MovesStayOnTheDosScreenOf25Rows) {
    std::string art;
    for (int i = 0; i < 30; ++i) {
        art += 'L';
        art += std::to_string(i);
        art += "\r\n";
    }
    // From row 30, up 40 stops at the screen's top, row 6; a position is on
    // the screen.
    art += "\x1b[40AX\x1b[25;1HY\x1b[10BZ";
    const Texts rows = texts(interpret(art));
    // Thirty line ends leave the cursor on row 30, which becomes the 31st row once Y and Z are
    // drawn there. Stopping here on a mismatch keeps the indexing below within bounds.
    ASSERT_EQ(rows.size(), 31u);
    // With 25 rows ending at row 30, the screen starts at row 6, so row 5 has scrolled out of
    // reach and keeps its text.
    EXPECT_EQ(rows[5], "L5");
    EXPECT_EQ(rows[6], "X6");
    // Down stops at the screen's last row too.
    EXPECT_EQ(rows[30], "YZ");
}

TEST(Art, BrightBackgroundsWithIceColoursElseBlink) {
    // A has blink (80h), red background (40h) and grey foreground (07h), together 0xC7. B asks for
    // a bright background without blink, so only its value depends on the option.
    const std::string art = "\x1b[5;41mA\x1b[0;101mB\x1b[0;1;46;5mC";
    const Rows ice = interpret(art, ArtOptions{80, true});
    const Rows blink = interpret(art, ArtOptions{80, false});
    // Blink and bright red both set bit 7: blink or a bright background,
    // as the screen's mode shows it.
    EXPECT_EQ(ice[0][0].attr, 0xC7);
    EXPECT_EQ(blink[0][0].attr, 0xC7);
    EXPECT_EQ(ice[0][1].attr, 0xC7);
    EXPECT_EQ(blink[0][1].attr, 0x47);  // 101 drops to red
    // Cyan is ANSI 6 but DOS 3: background 30h, bold white 0Fh and blink 80h make 0xBF.
    EXPECT_EQ(ice[0][2].attr, 0xBF);
}

// ESC[?33h and ESC[?33l switch the mode in the art itself, over what SAUCE said.
TEST(Art, TheArtSwitchesBrightBackgroundsOnAndOff) {
    struct Case {
        const char* what;
        std::string art;
        bool sauce_ice;
        std::vector<unsigned char> attrs;
    };
    // In the first case B follows no new colour sequence, yet drops from 0xDF to 0x5F. In the
    // second, C regains 0xD7 once the mode is back on, so the bright colour asked for outlives the
    // switch.
    const std::vector<Case> cases = {
        {"on, then off", "\x1b[?33h\x1b[1;37;105mA\x1b[?33lB", false, {0xDF, 0x5F}},
        {"off and on again over SAUCE's", "\x1b[105mA\x1b[?33lB\x1b[?33hC", true, {0xD7, 0x57, 0xD7}},
        {"among other private modes", "\x1b[?7;33h\x1b[101mA", false, {0xC7}},
        {"not without the private marker", "\x1b[33h\x1b[101mA", false, {0x47}},
        {"other private modes leave it", "\x1b[?34h\x1b[101mA", false, {0x47}},
    };
    for (const Case& c : cases) {
        const Rows rows = interpret(c.art, ArtOptions{80, c.sauce_ice});
        ASSERT_EQ(rows.size(), 1u) << c.what;
        for (std::size_t i = 0; i < c.attrs.size(); ++i) EXPECT_EQ(rows[0][i].attr, c.attrs[i]) << c.what << " " << i;
    }
}

TEST(Art, AnIceFixture) {
    // A banner of bright backgrounds in half blocks (DFh upper, DCh lower),
    // as iCE art draws them, over a shaded row.
    const std::string art =
        "\x1b[0;1;33;103m\xdf\xdf\x1b[0;5;44m  \x1b[0;30;107m\xdc\r\n"
        "\x1b[0;34;47m\xb0\xb1\xb2\xdb\x1b[5m \r\n";
    const Rows rows = interpret(art, ArtOptions{80, true});
    ASSERT_EQ(rows.size(), 2u);
    // Yellow on bright yellow gives 0xEE, blink over blue gives 0x97, and black on bright white
    // gives 0xF0. The sixth cell was never drawn, so the background in force at the line end must
    // not spill into it.
    const std::vector<std::pair<unsigned char, unsigned char>> row0 = {
        {0xDF, 0xEE}, {0xDF, 0xEE}, {' ', 0x97}, {' ', 0x97}, {0xDC, 0xF0}, {' ', 0x07}};
    for (std::size_t i = 0; i < row0.size(); ++i) {
        EXPECT_EQ(rows[0][i].glyph, row0[i].first) << i;
        EXPECT_EQ(rows[0][i].attr, row0[i].second) << i;
    }
    const std::vector<unsigned char> row1_attrs = {0x71, 0x71, 0x71, 0x71, 0xF1};
    for (std::size_t i = 0; i < row1_attrs.size(); ++i) EXPECT_EQ(rows[1][i].attr, row1_attrs[i]) << i;
    // The fifth cell is a blank with a bright background; text_of takes off blanks at the row's
    // end, so only its attribute, checked above, shows it was drawn.
    EXPECT_EQ(ansi_test::text_of(rows[1]), "\xb0\xb1\xb2\xdb");
}

TEST(Art, TheSameRowsWhateverPiecesTheBytesComeIn) {
    // The 100 blocks fill row 0 and 20 cells of row 1, where the place is saved. After xy on row
    // 2, restoring and moving up puts the exclamation mark in column 20 of row 0.
    const std::string art =
        "\x1b[2J\x1b[1;1H\x1b[0;1;34;42m" + std::string(100, '\xdb') + "\x1b[s\r\n\x1b[5C\x1b[38;5;208mxy\x1b[u\x1b[A!"
        "\x1b[" + std::string(200, '1') + "m tail";
    const Rows whole = interpret(art);
    // Pieces of one byte part each ESC from its sequence, and even 64 bytes cannot hold the
    // 200-digit parameter, so a half-read sequence must survive from one feed to the next.
    for (std::size_t piece : {1, 2, 3, 7, 64}) EXPECT_EQ(interpret(art, {}, piece), whole) << piece;
}

}  // namespace

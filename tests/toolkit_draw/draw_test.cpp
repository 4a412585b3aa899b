/*
 * Draws boxes, bars, centred text and fills through the toolkit, then reads characters, attributes
 * and the cursor back from the console the fixture supplies. Coordinates are 1-based, column
 * before row in the drawing calls, but row_text and row_bytes take the row first. The last test
 * passes key codes through GETKC.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/keys.h"
#include "support/console_fixture.h"
#include "toolkit/draw.h"
#include "toolkit/keycode.h"

namespace {

using Draw = qxtest::ConsoleTest;

TEST_F(Draw, SmallWindowCoversItsRowsAndColumns) {
    con::TEXTATTR(0x07);
    con::CLRSCR();
    con::TEXTBACKGROUND(1);
    // Column 5 and width 70 put the right edge at 5 + 70 - 1 = 74. The 3 counts inner rows, so the
    // bottom edge is on row 1 + 3 + 1 = 5. Colour 15 on the background set above gives attribute
    // 0x1F.
    tk::SMALL_WINDOW(5, 1, 70, 3, 15);
    EXPECT_EQ(row_text(1, 4, 72), " ┌" + [] { std::string s; for (int i = 0; i < 68; ++i) s += "─"; return s; }() + "┐ ");
    for (int y = 2; y <= 4; ++y) {
        EXPECT_EQ(row_text(y, 5, 1), "│");
        EXPECT_EQ(row_text(y, 6, 68), std::string(68, ' '));
        EXPECT_EQ(row_text(y, 74, 1), "│");
    }
    EXPECT_EQ(row_text(5, 5, 1), "└");
    EXPECT_EQ(row_text(5, 74, 1), "┘");
    EXPECT_EQ(row_text(6, 5, 1), " ");
    EXPECT_EQ(attr_at(5, 1), 0x1Fu);
    EXPECT_EQ(attr_at(40, 3), 0x1Fu);
    EXPECT_EQ(attr_at(4, 3), 0x07u);
    EXPECT_EQ(attr_at(75, 3), 0x07u);
    EXPECT_EQ(con::WHEREX(), 75) << "the cursor rests after the bottom-right corner";
    EXPECT_EQ(con::WHEREY(), 5);
    EXPECT_EQ(con::GETATTR(), 0x1F);
}

TEST_F(Draw, SmallestBoxes) {
    tk::SMALL_WINDOW(1, 1, 2, 1, 7);
    EXPECT_EQ(row_text(1, 1, 3), "┌┐ ");
    EXPECT_EQ(row_text(2, 1, 3), "││ ");
    EXPECT_EQ(row_text(3, 1, 3), "└┘ ");
    tk::SMALL_WINDOW(10, 10, 4, 0, 7);
    EXPECT_EQ(row_text(10, 10, 4), "┌──┐");
    EXPECT_EQ(row_text(11, 10, 4), "└──┘");
}

TEST_F(Draw, ABoxOnTheLastCellScrollsTheScreen) {
    // The box takes rows 22 to 25, and writing its last corner at column 80 of row 25 scrolls the
    // screen, so it ends up on rows 21 to 24.
    tk::SMALL_WINDOW(1, 22, 80, 2, 7);
    EXPECT_EQ(row_text(21, 1, 1), "┌") << "the whole screen moved up a row";
    EXPECT_EQ(row_text(24, 80, 1), "┘");
}

TEST_F(Draw, MyWindowCastsItsShadow) {
    con::TEXTATTR(0x10);
    // The box fills columns 10 to 29 and rows 5 to 8. Its shadow lies one column right and one row
    // down: column 30 from row 6, and row 9 from column 11 to 30. The shadow is drawn as 0x18, yet
    // the attribute left behind is the box's 0x1F.
    tk::MY_WINDOW(10, 5, 20, 2, 15);
    EXPECT_EQ(row_text(5, 10, 21), "╒══════════════════╕ ");
    EXPECT_EQ(row_text(6, 29, 2), "│░");
    EXPECT_EQ(row_text(8, 10, 21), "╘══════════════════╛░");
    EXPECT_EQ(row_text(9, 10, 22), " ░░░░░░░░░░░░░░░░░░░░ ");
    EXPECT_EQ(row_text(5, 30, 1), " ") << "no shadow beside the top row";
    EXPECT_EQ(attr_at(30, 7), 0x18u);
    EXPECT_EQ(attr_at(10, 5), 0x1Fu);
    EXPECT_EQ(con::GETATTR(), 0x1F);
}

TEST_F(Draw, CenterStartsAtFortyLessHalfTheLength) {
    struct Case { std::string text; int column; };
    // The half is rounded down: 23 characters give 40 - 11 = 29, and lengths 27 and 26 both start
    // at 27. At 79 the start is column 1, the last valid one.
    const Case cases[] = {
        {"Run Quarrix from floppy", 29}, {"Read the \"README.DOC\"", 30},
        {std::string(27, 'a'), 27},      {std::string(26, 'b'), 27},
        {std::string(79, 'c'), 1},
    };
    for (const Case& c : cases) {
        con::CLRSCR();
        tk::CENTER(c.text.c_str(), 7);
        EXPECT_EQ(row_bytes(7, c.column, static_cast<int>(c.text.size())), c.text);
        // The cell to the left must be blank, which catches a start one column early. At column 1
        // there is no such cell, so the text's first character is read again.
        EXPECT_EQ(row_bytes(7, c.column - 1 > 0 ? c.column - 1 : 1, 1), c.column > 1 ? " " : c.text.substr(0, 1));
    }
    // Too long to centre: the move is ignored and the text starts at the cursor.
    con::CLRSCR();
    // 80 characters would start at column 0, so the text must appear here and not on row 9.
    con::GOTOXY(5, 3);
    tk::CENTER(std::string(80, 'd').c_str(), 9);
    EXPECT_EQ(row_bytes(3, 5, 3), "ddd");
}

TEST_F(Draw, MessageBoxesBarsAndFill) {
    // Ten characters start at 40 - 5 = 35, with the frame two columns further left. Text and frame
    // share the background but differ in foreground: 0x4F against 0x40.
    tk::BOX_ERROR("Disk error");
    EXPECT_EQ(row_text(12, 35, 10), "Disk error");
    EXPECT_EQ(row_text(11, 33, 1), "╒");
    EXPECT_EQ(attr_at(35, 12), 0x4Fu);
    EXPECT_EQ(attr_at(33, 11), 0x40u);
    tk::BOX_MESSAGE("Saved");
    EXPECT_EQ(attr_at(38, 12), 0x2Fu);

    con::GOTOXY(1, 20);
    // Filling all 80 columns wraps the cursor to the next row.
    tk::MY_BAR(14);
    EXPECT_EQ(row_text(20), [] { std::string s; for (int i = 0; i < 80; ++i) s += "═"; return s; }());
    EXPECT_EQ(con::WHEREY(), 21);

    con::GOTOXY(1, 22);
    tk::FILLSCREEN(8, 3);
    EXPECT_EQ(row_text(23, 80, 1), "░");
    EXPECT_EQ(row_text(24, 1, 1), " ") << "lines - 1 rows";
}

TEST_F(Draw, GetkcGivesTheEnhancedCodeUnchanged) {
    // The first two keys differ just in the low byte, 0xE0 against 0, so a GETKC that dropped it
    // would fail. 0xE00D must also come back as a positive number, not sign-extended.
    keys({con::key::UP, 0x4800, con::key::KEYPAD_ENTER, con::key::ESC});
    EXPECT_EQ(tk::GETKC(), 0x48E0);
    EXPECT_EQ(tk::GETKC(), 0x4800);
    EXPECT_EQ(tk::GETKC(), 0xE00D);
    EXPECT_EQ(tk::GETKC(), 0x011B);
}

}  // namespace

/*
 * Checks the text, colours and cursor that the painting routines leave in the console model. One
 * group of tests calls the painters directly, with window bounds and colours set by hand; the
 * other views a small file and reads the screen the viewer painted. Columns and rows count from 1,
 * and an attribute byte holds the background in its high four bits and the foreground in its low
 * four.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "console/console.h"
#include "support/console_fixture.h"
#include "viewer_fixture.h"
#include "vyk/painter.h"

namespace {

class Painter : public qxtest::ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        // The bounds lie one outside the text window: rows 2 to 24 and columns 1 to 80 are inside,
        // so rows 1 and 25 must survive a scroll.
        vyk::TOP = 1;
        vyk::LEFT = 0;
        vyk::BOTTOM = 25;
        vyk::RIGHT = 81;
        vyk::LOW_INTEN = 0x02;
        vyk::HIGH_INTEN = 0x03;
    }
};

TEST_F(Painter, DrawBoxClearsAndDrawsTheTitleRow) {
    con::TEXTATTR(0x4F);
    con::CLRSCR();
    con::CPUTS("old");
    vyk::DRAWBOX();
    // 14 + 22 + 7 + 37 cells fill the 80 columns, which puts the title in column 37.
    EXPECT_EQ(row_text(1), " Line: (     )" + std::string(22, ' ') + "Quarrix" + std::string(37, ' '));
    EXPECT_EQ(attr_at(1, 1), 0x72u);   // blank cells: LOW_INTEN's colour on light grey
    EXPECT_EQ(attr_at(2, 1), 0x74u);   // the field in red
    EXPECT_EQ(attr_at(14, 1), 0x74u);
    EXPECT_EQ(attr_at(37, 1), 0x71u);  // the title in blue
    EXPECT_EQ(attr_at(80, 1), 0x72u);
    for (int y = 2; y <= 25; ++y) {
        EXPECT_EQ(row_text(y), std::string(80, ' '));
        EXPECT_EQ(attr_at(1, y), 0x02u);
    }
    EXPECT_EQ(con::GETATTR(), 0x03);
}

TEST_F(Painter, LineNumberField) {
    vyk::DRAWBOX();
    struct Case { std::int64_t number; const char* shown; };
    // The number is right-aligned in five places and -1 leaves them blank; a sixth digit runs over
    // the closing parenthesis.
    for (const Case c : {Case{1, "    1)"}, Case{-1, "     )"}, Case{99999, "99999)"}, Case{123456, "123456"}}) {
        vyk::LINE_NUMBER = c.number;
        vyk::SHOW_LINE_NUM();
        EXPECT_EQ(row_text(1, 9, 6), c.shown);
        EXPECT_EQ(attr_at(9, 1), 0x70u);
        EXPECT_EQ(con::model().cur_x, 80);
        EXPECT_EQ(con::model().cur_y, 25);
    }
}

TEST_F(Painter, AdjustLineNumber) {
    struct Case { std::int64_t before; int amount; std::int64_t after; };
    // A result below 1 stops at 1, as 5 - 10 does, while -1 stays -1 in both directions.
    for (const Case c : {Case{5, 3, 8}, Case{5, -4, 1}, Case{5, -10, 1}, Case{-1, 5, -1}, Case{-1, -5, -1}}) {
        vyk::LINE_NUMBER = c.before;
        vyk::ADJUST_LINE_NUMBER(c.amount);
        EXPECT_EQ(vyk::LINE_NUMBER, c.after) << c.before << " + " << c.amount;
    }
}

TEST_F(Painter, ScrollsMoveOnlyTheTextWindow) {
    con::TEXTATTR(0x0F);
    for (int y = 1; y <= 25; ++y) {
        con::GOTOXY(1, y);
        con::CPRINTF("row %d", y);
    }
    vyk::SCROLL_UP(1);
    EXPECT_EQ(row_text(1, 1, 5), "row 1");
    EXPECT_EQ(row_text(2, 1, 5), "row 3");
    EXPECT_EQ(row_text(23, 1, 6), "row 24");
    EXPECT_EQ(row_text(24), std::string(80, ' '));
    EXPECT_EQ(attr_at(1, 24), 0x02u);
    EXPECT_EQ(row_text(25, 1, 6), "row 25");

    // Row 2's old text was lost in the scroll up, so scrolling back opens a blank row there and
    // returns the others to their places.
    vyk::SCROLL_DN(1);
    EXPECT_EQ(row_text(2), std::string(80, ' '));
    EXPECT_EQ(attr_at(40, 2), 0x02u);
    EXPECT_EQ(row_text(3, 1, 5), "row 3");
    EXPECT_EQ(row_text(24, 1, 6), "row 24");
    EXPECT_EQ(row_text(25, 1, 6), "row 25");
}

class PaintedText : public vyktest::ViewerTest {};

TEST_F(PaintedText, TextColoursAndControlCharacters) {
    // A backspace inside a record reaches the console and overprints.
    write_file("C.TXT", "ab\bc\n\tx\nbell\aend\n");
    view("C.TXT");
    // The c overprints the b. Window row 1 is screen row 2.
    EXPECT_EQ(window_row(1), "ac");
    EXPECT_EQ(window_row(2), "    x");
    EXPECT_EQ(window_row(3), "bell end");
    EXPECT_EQ(attr_at(1, 2), 0x0Fu);   // white on black
    EXPECT_EQ(attr_at(40, 2), 0x0Fu);  // the whole row in the text's colours
    EXPECT_EQ(attr_at(1, 10), 0x02u);  // rows below the text: LOW_INTEN
}

TEST_F(PaintedText, StatusRowClearedInHighIntensity) {
    write_file("C.TXT", "one\n");
    view("C.TXT");
    EXPECT_EQ(row_text(25), std::string(80, ' '));
    EXPECT_EQ(attr_at(1, 25), 0x03u);
    EXPECT_EQ(attr_at(80, 25), 0x03u);
}

}  // namespace

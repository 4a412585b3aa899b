/*
 * Writes text through the console calls and reads cells, attributes and cursor back from the
 * screen model. GOTOXY, WHEREX and WHEREY count from the window's corner, while WINDOW, row_bytes,
 * attr_at and the model's cursor count from the screen's, so many expectations convert between the
 * two. row_bytes takes the row first, but attr_at takes the column first.
 */
#include <gtest/gtest.h>

#include "console/console.h"
#include "support/console_fixture.h"

namespace {

using qxtest::ConsoleTest;
using TextOutput = ConsoleTest;

// The rows are compared whole, so the expected text is padded with spaces to eight cells.
struct ControlCase {
    const char* name;
    const char* text;
    int x, y;              // cursor afterwards, window-relative
    const char* row1;      // first 8 cells of window row 1
    const char* row2;      // first 8 cells of window row 2
};

// A 10x3 window at (11, 6): cursor rules for the control characters.
TEST_F(TextOutput, ControlCharactersMoveTheCursorInTheWindow) {
    const ControlCase cases[] = {
        {"plain", "abc", 4, 1, "abc     ", "        "},
        {"CR goes to the left edge", "abc\rX", 2, 1, "Xbc     ", "        "},
        {"LF keeps the column", "ab\ncd", 5, 2, "ab      ", "  cd    "},
        {"CR LF starts a line", "ab\r\ncd", 3, 2, "ab      ", "cd      "},
        {"BS moves back without erasing", "abc\b\bX", 3, 1, "aXc     ", "        "},
        {"BS stops at the edge", "\b\ba", 2, 1, "a       ", "        "},
        {"BEL is not drawn", "a\ab", 3, 1, "ab      ", "        "},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.name);
        // CLRSCR clears only the current window. The full screen is selected first, or cells
        // outside the small window could keep text from before.
        con::WINDOW(1, 1, 80, 25);
        con::TEXTATTR(0x07);
        con::CLRSCR();
        con::WINDOW(11, 6, 20, 8);
        con::CPUTS(c.text);
        EXPECT_EQ(con::WHEREX(), c.x);
        EXPECT_EQ(con::WHEREY(), c.y);
        EXPECT_EQ(row_bytes(6, 11, 8), c.row1);
        EXPECT_EQ(row_bytes(7, 11, 8), c.row2);
        EXPECT_EQ(row_bytes(6, 10, 1), " ") << "nothing left of the window";
    }
    // Tones add up over all the cases, and just one case holds a BEL, so this also shows that the
    // other control characters are silent.
    ASSERT_EQ(backend.tones().size(), 1u) << "the BEL beeps once";
}

TEST_F(TextOutput, WritesWrapAtTheRightEdgeAndScrollAtTheBottom) {
    con::WINDOW(1, 1, 80, 25);
    con::TEXTATTR(0x1F);
    con::CLRSCR();
    con::WINDOW(5, 3, 8, 4);  // 4 columns, 2 rows
    con::TEXTATTR(0x2E);
    // Seven letters in eight cells: the cursor stops on the last cell, column 4 of row 2, and
    // nothing has scrolled yet.
    con::CPUTS("abcdefg");
    EXPECT_EQ(row_bytes(3, 5, 4), "abcd");
    EXPECT_EQ(row_bytes(4, 5, 4), "efg ");
    EXPECT_EQ(con::WHEREX(), 4);
    EXPECT_EQ(con::WHEREY(), 2);

    // Writing the bottom-right cell scrolls the window at once.
    con::CPUTS("h");
    EXPECT_EQ(row_bytes(3, 5, 4), "efgh");
    EXPECT_EQ(row_bytes(4, 5, 4), "    ");
    EXPECT_EQ(attr_at(5, 4), 0x2Eu) << "the opened row takes the attribute";
    EXPECT_EQ(con::WHEREX(), 1);
    EXPECT_EQ(con::WHEREY(), 2);
    EXPECT_EQ(attr_at(9, 3), 0x1Fu) << "cells beside the window stay";

    // A line feed on the bottom row scrolls too.
    con::CPUTS("\n");
    // The row that held "efgh" has moved out at the top, which leaves both rows blank.
    EXPECT_EQ(row_bytes(3, 5, 4), "    ");
}

TEST_F(TextOutput, WindowsGotoxyAndClearing) {
    con::TEXTATTR(0x07);
    con::CLRSCR();
    con::WINDOW(10, 5, 20, 10);
    EXPECT_EQ(con::WHEREX(), 1);
    EXPECT_EQ(con::WHEREY(), 1);

    struct Bad { int l, t, r, b; };
    // In turn: left edge 0, right edge 81, right before left, bottom above top, and bottom edge
    // 26.
    for (Bad w : {Bad{0, 1, 80, 25}, Bad{1, 1, 81, 25}, Bad{5, 5, 4, 6}, Bad{1, 6, 80, 5}, Bad{1, 1, 80, 26}}) {
        con::WINDOW(w.l, w.t, w.r, w.b);
        EXPECT_EQ(con::model().win_left, 10) << "an off-screen or inverted window is ignored";
    }

    // The window is 11 columns by 6 rows, so this is its last cell. The places tried next are each
    // one step outside: column 12, row 7, column 0 and row 0.
    con::GOTOXY(11, 6);
    EXPECT_EQ(con::WHEREX(), 11);
    EXPECT_EQ(con::WHEREY(), 6);
    for (auto [x, y] : {std::pair{12, 1}, {1, 7}, {0, 1}, {1, 0}}) {
        con::GOTOXY(x, y);
        EXPECT_EQ(con::WHEREX(), 11) << "a place outside the window is ignored";
        EXPECT_EQ(con::WHEREY(), 6);
    }

    con::TEXTATTR(0x4F);
    // Window column 9 is screen column 10 + 9 - 1 = 18, and window row 2 is screen row 6. CLREOL
    // must change columns 18 to 20 and leave 17 and 21 alone.
    con::GOTOXY(9, 2);
    con::CLREOL();
    EXPECT_EQ(row_bytes(6, 18, 3), "   ");
    EXPECT_EQ(attr_at(18, 6), 0x4Fu);
    EXPECT_EQ(attr_at(20, 6), 0x4Fu);
    EXPECT_EQ(attr_at(21, 6), 0x07u) << "CLREOL stops at the window's edge";
    EXPECT_EQ(attr_at(17, 6), 0x07u);

    con::CLRSCR();
    EXPECT_EQ(attr_at(10, 5), 0x4Fu);
    EXPECT_EQ(attr_at(20, 10), 0x4Fu);
    EXPECT_EQ(attr_at(9, 5), 0x07u);
    EXPECT_EQ(attr_at(10, 11), 0x07u);
    EXPECT_EQ(con::WHEREX(), 1);
    EXPECT_EQ(con::WHEREY(), 1);
}

TEST_F(TextOutput, AttributeSetters) {
    struct Case { int start; void (*op)(int); int arg; int expect; };
    // Bits 0-3 are the text colour, 4-6 the background and 7 the blink. TEXTCOLOR replaces the
    // colour and the blink: 0x9F with 0x02 keeps only background 1 and gives 0x12. TEXTBACKGROUND
    // replaces bits 4-6 alone, so the blink in 0x8F stays.
    const Case cases[] = {
        {0x00, con::TEXTATTR, 0x4F, 0x4F},
        {0x1F, con::TEXTCOLOR, 0x0C, 0x1C},
        {0x1F, con::TEXTCOLOR, 0x8A, 0x9A},   // blink comes with the colour
        {0x9F, con::TEXTCOLOR, 0x02, 0x12},
        {0x1F, con::TEXTBACKGROUND, 4, 0x4F},
        {0x8F, con::TEXTBACKGROUND, 15, 0xFF},  // only 0-7: 15 is kept as 7
    };
    for (const Case& c : cases) {
        con::TEXTATTR(c.start);
        c.op(c.arg);
        EXPECT_EQ(con::GETATTR(), c.expect) << std::hex << c.start << " " << c.arg;
    }
}

TEST_F(TextOutput, CprintfFormatsAndWritesNulCharacters) {
    con::GOTOXY(1, 1);
    // The result counts the characters written: 5 + 1 + 4 + 1 + 1 = 12. The thirteenth cell read
    // below is one the call did not touch.
    EXPECT_EQ(con::CPRINTF("%5ld|%-4s|%c", 42L, "ab", 'z'), 12);
    EXPECT_EQ(row_bytes(1, 1, 13), "   42|ab  |z ");
    con::GOTOXY(1, 2);
    con::CPRINTF("%c", 0);
    EXPECT_EQ(con::WHEREX(), 2) << "a NUL character is drawn like any other";
    // From the start of row 3, 700 characters fill eight rows of 80 and leave 60 for row 11.
    std::string longer(700, 'x');
    con::GOTOXY(1, 3);
    con::CPRINTF("%s", longer.c_str());
    EXPECT_EQ(row_bytes(11, 1, 60), std::string(60, 'x'));
}

TEST_F(TextOutput, StandardOutputGoesThroughTheTeletypeKeepingAttributes) {
    con::TEXTATTR(0x1E);
    con::CLRSCR();
    con::WINDOW(30, 10, 40, 12);  // the teletype ignores the window
    // Window place (5, 2) is screen column 34, row 11. The 20 letters run on to column 53, past
    // the window's right edge at 40.
    con::GOTOXY(5, 2);
    con::STDOUT_WRITE("Insufficient memory.\n");
    EXPECT_EQ(row_bytes(11, 34, 20), "Insufficient memory.");
    EXPECT_EQ(attr_at(34, 11), 0x1Eu);
    EXPECT_EQ(con::model().cur_x, 1) << "\\n is CR LF on standard output";
    EXPECT_EQ(con::model().cur_y, 12);

    // Set on the model directly, as the window selected above does not reach row 25.
    con::model().cur_y = 25;
    con::model().cur_x = 1;
    con::STDOUT_WRITE("last\n");
    EXPECT_EQ(row_bytes(24, 1, 4), "last") << "the whole screen scrolled";
    EXPECT_EQ(con::model().cur_y, 25);
}

}  // namespace

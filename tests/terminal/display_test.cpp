/*
 * Changes cells or cursor fields of a Screen and compares the string Display::frame returns with
 * the exact output expected. The capabilities and the address function give readable marks instead
 * of escape sequences, so a frame can be read and its parts counted. Every test draws one frame
 * first, because what a frame sends depends on what the display sent before it.
 */
#include "console/terminal/display.h"

#include <gtest/gtest.h>

#include "console/terminal/palette.h"
#include "support/false_positives.h"

namespace {

using namespace con::term;

QX_GCC12_STRING_RESTRICT_BEGIN
std::string address(int row, int column) { return "@" + std::to_string(row) + "," + std::to_string(column) + ";"; }
QX_GCC12_STRING_RESTRICT_END

Capabilities named_caps() {
    Capabilities caps;
    caps.colours = 256;
    caps.sgr0 = "<0>";
    caps.setaf = ColourStrings("<f%p1%d>", 16);
    caps.setab = ColourStrings("<g%p1%d>", 8);
    caps.hide_cursor = "<hide>";
    caps.show_cursor = "<show>";
    caps.cursor_style = {"<style0>", "<block>", "", "<underline>", "", "", ""};
    return caps;
}

std::size_t count(const std::string& s, const std::string& part) {
    std::size_t n = 0;
    // The search resumes one character after the last match, not past its end, so overlapping
    // matches count too.
    for (std::size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) ++n;
    return n;
}

class DisplayTest : public ::testing::Test {
protected:
    // Must stay declared before display: members are initialised in this order, and display is
    // built from caps.
    Capabilities caps = named_caps();
    Display display{caps, address};
    con::Screen screen;
};

TEST_F(DisplayTest, FirstFramePaintsEveryCellThenNothingWhileUnchanged) {
    const std::string first = display.frame(screen);
    // 80 columns by 25 rows of blanks.
    EXPECT_EQ(count(first, " "), 2000u);
    EXPECT_EQ(count(first, "@"), 25u + 1u);  // one address a row, then the cursor
    EXPECT_EQ(count(first, "<0>"), 1u);      // one pen for cells all alike
    EXPECT_TRUE(first.starts_with("<hide>@0,0;"));
    EXPECT_TRUE(first.ends_with("@0,0;<underline><show>"));
    EXPECT_EQ(display.frame(screen), "");
}

TEST_F(DisplayTest, OnlyChangedCellsAreSent) {
    display.frame(screen);
    screen.at(5, 3) = {'A', 0x1F};
    screen.at(6, 3) = {'B', 0x1F};
    screen.at(80, 25) = {0xC4, 0x4F};
    // Screen::at takes column and row from 1, the address row and column from 0, so at(5, 3) is
    // @2,4. A and B are neighbours of one attribute and share an address and a pen.
    EXPECT_EQ(display.frame(screen), "<hide>@2,4;" + attribute_pen(0x1F, caps) + "AB@24,79;" +
                                         attribute_pen(0x4F, caps) + "\xe2\x94\x80" + "@0,0;<show>");
}

TEST_F(DisplayTest, CursorMovesAndShapesAloneSendLittle) {
    display.frame(screen);
    screen.cur_x = 10;
    screen.cur_y = 12;
    EXPECT_EQ(display.frame(screen), "@11,9;");
    screen.cursor_shape = con::CURSOR_BLOCK_COLOUR;
    EXPECT_EQ(display.frame(screen), "<block>");
    screen.cursor_shape = con::CURSOR_HIDDEN;
    EXPECT_EQ(display.frame(screen), "<hide>");
    screen.at(1, 1).ch = 'x';
    EXPECT_EQ(display.frame(screen), "@0,0;x@11,9;");  // stays hidden
}

TEST_F(DisplayTest, PicturesOfControlCodesArePlacedOneByOne) {
    display.frame(screen);
    screen.at(1, 2).ch = 0x01;
    screen.at(2, 2).ch = 0x7F;
    screen.at(3, 2).ch = 'z';
    // The z gets an address as well, so its place does not depend on how wide the terminal draws
    // the picture before it.
    EXPECT_EQ(display.frame(screen), "<hide>@1,0;\xe2\x98\xba@1,1;\xe2\x8c\x82@1,2;z@0,0;<show>");
}

TEST_F(DisplayTest, InvalidatedDisplayRepaintsEverything) {
    display.frame(screen);
    display.invalidate();
    const std::string again = display.frame(screen);
    EXPECT_EQ(count(again, " "), 2000u);
    EXPECT_TRUE(again.ends_with("<underline><show>"));
}

}  // namespace

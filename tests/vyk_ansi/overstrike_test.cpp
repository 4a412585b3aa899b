// Overstrikes as man pages print them: c BS c bold, _ BS c underlined, the
// same in both encodings.
#include <gtest/gtest.h>

#include "line_cells.h"

namespace {

using ansi_test::line_cells;
using vyk::ansi::Encoding;

// One row of the table. shown holds the glyphs as code page 437 bytes, and attrs one attribute for
// each of those glyphs, so the two must have the same length.
struct StrikeCase {
    const char* what;
    std::string line;
    std::string shown;
    std::vector<int> attrs;
};

// From the default 0x07, bold sets bit 3 (0x0F) and underline turns the grey 7 into cyan 3, so
// both together give 0x0B. A BS strikes only when a character stands directly on both sides of it.
// At either end of the line, next to an escape or next to another BS, it takes a cell of its own.
const std::vector<StrikeCase> CASES = {
    {"bold", "N\bNA\bAM\bME\bE", "NAME", {0x0F, 0x0F, 0x0F, 0x0F}},
    {"underlined", "_\bl_\bs x", "ls x", {0x03, 0x03, 0x07, 0x07}},
    {"underscore after the character", "l\b_", "l", {0x03}},
    {"an underscore struck on itself is underlined", "_\b_", "_", {0x03}},
    {"underlined underscores in a word", "_\b__\b_x", "__x", {0x03, 0x03, 0x07}},
    {"bold and underlined", "_\bA\bA", "A", {0x0B}},
    {"another character struck over shows the last", "a\bb", "b", {0x07}},
    {"with a colour in force", "\x1b[31mA\bA\x1b[0m", "A", {0x0C}},
    {"a BS at the start is its glyph", "\bA", "\bA", {0x07, 0x07}},
    {"a BS at the end is its glyph", "A\b", "A\b", {0x07, 0x07}},
    {"a BS after an escape is its glyph", "\x1b[1m\bA", "\bA", {0x0F, 0x0F}},
    {"a BS before an escape is its glyph", "A\b\x1b[1mB", "A\bB", {0x07, 0x07, 0x0F}},
    {"BS BS", "A\b\bA", "A\b\bA", {0x07, 0x07, 0x07, 0x07}},
};

TEST(Overstrike, BoldAndUnderlinedInBothEncodings) {
    for (const StrikeCase& c : CASES) {
        for (const Encoding e : {Encoding::cp437, Encoding::utf8}) {
            const auto cells = line_cells(c.line, e, 0x07);
            EXPECT_EQ(cells.glyphs, c.shown) << c.what;
            EXPECT_EQ(cells.attrs, c.attrs) << c.what;
        }
    }
}

TEST(Overstrike, TheSameCellsFromEitherEncodingsBytes) {
    // "ä" is C3 A4 in UTF-8 and 84h in code page 437.
    const auto utf8 = line_cells("\xc3\xa4\b\xc3\xa4_\b\xc3\xa4", Encoding::utf8, 0x07);
    // Nine bytes in UTF-8 and six here must come to the same two cells, the first bold and the
    // second underlined.
    const auto cp437 = line_cells("\x84\b\x84_\b\x84", Encoding::cp437, 0x07);
    EXPECT_EQ(utf8.glyphs, "\x84\x84");
    EXPECT_EQ(utf8.glyphs, cp437.glyphs);
    EXPECT_EQ(utf8.attrs, (std::vector<int>{0x0F, 0x03}));
    EXPECT_EQ(utf8.attrs, cp437.attrs);
}

TEST(Overstrike, AWideCharacterStruckOverItself) {
    // U+4E2D, E4 B8 AD: two columns, bold.
    std::vector<vyk::ansi::StyledChar> chars;
    // The first character is bytes 0-2, the BS byte 3 and the second character bytes 4-6.
    const std::string line = "\xe4\xb8\xad\b\xe4\xb8\xad";
    vyk::ansi::read_styled_line(reinterpret_cast<const unsigned char*>(line.data()), line.size(), Encoding::utf8,
                                0x07, chars);
    ASSERT_EQ(chars.size(), 1u);
    // The cell points at the character struck last, not the one under it, and its length counts
    // bytes rather than columns.
    EXPECT_EQ(chars[0].offset, 4u);
    EXPECT_EQ(chars[0].length, 3);
    EXPECT_EQ(chars[0].attr, 0x0F);
}

}  // namespace

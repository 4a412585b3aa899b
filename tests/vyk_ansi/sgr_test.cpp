// SGR sequences as cell attributes: each rule of the colours a pager shows,
// on a viewer background of blue (1xh), in both encodings.
#include <gtest/gtest.h>

#include "line_cells.h"

namespace {

using ansi_test::line_cells;
using vyk::ansi::Encoding;

constexpr unsigned char PAGER_TEXT = 0x17;  // light grey on blue

struct SgrCase {
    const char* what;
    std::string line;
    std::string shown;
    std::vector<int> attrs;
};

const std::vector<SgrCase> CASES = {
    {"plain text is light grey on the background", "ab", "ab", {0x17, 0x17}},
    // ANSI red, green, yellow, blue, magenta, cyan, white, black as the
    // PC's red 4, green 2, brown 6, blue 1, magenta 5, cyan 3, grey 7, black 0.
    {"the 8 colours in the PC's order",
     "\x1b[31mr\x1b[32mg\x1b[33my\x1b[34mb\x1b[35mm\x1b[36mc\x1b[37mw\x1b[30mk",
     "rgybmcwk",
     {0x14, 0x12, 0x16, 0x11, 0x15, 0x13, 0x17, 0x10}},
    {"backgrounds", "\x1b[41ma\x1b[42mb\x1b[46mc", "abc", {0x47, 0x27, 0x37}},
    {"bold adds the bright half", "\x1b[1ma\x1b[31mb\x1b[22mc", "abc", {0x1F, 0x1C, 0x14}},
    {"SGR 0 and an empty SGR give the default back", "\x1b[1;31;42ma\x1b[0mb\x1b[35mc\x1b[md", "abcd",
     {0x2C, 0x17, 0x15, 0x17}},
    {"39 the default colour, 49 the default background", "\x1b[31;41ma\x1b[39mb\x1b[49mc", "abc",
     {0x44, 0x47, 0x17}},
    {"90-97 the bright colours", "\x1b[91ma\x1b[94mb\x1b[97mc\x1b[90md", "abcd", {0x1C, 0x19, 0x1F, 0x18}},
    {"100-107 backgrounds drop to 0-7", "\x1b[101ma\x1b[107mb", "ab", {0x47, 0x77}},
    {"256 colours 0-15 are the 16", "\x1b[38;5;1ma\x1b[38;5;12mb\x1b[48;5;2mc", "abc", {0x14, 0x19, 0x29}},
    // 196 is (255,0,0): nearer red (AA,0,0) than bright red (FF,55,55);
    // 231 white; 16 black; grey 244 (128,128,128) is nearer AA than 55.
    {"256 colours past 15 to the nearest",
     "\x1b[38;5;196ma\x1b[38;5;231mb\x1b[38;5;16mc\x1b[38;5;244md\x1b[38;5;226me", "abcde",
     {0x14, 0x1F, 0x10, 0x17, 0x1E}},
    {"24-bit colours to the nearest", "\x1b[38;2;255;255;85ma\x1b[0;48;2;0;0;160mb\x1b[38;2;160;90;10mc", "abc",
     {0x1E, 0x17, 0x16}},
    {"a bright background by 256 or 24-bit colour drops too", "\x1b[48;5;9ma\x1b[48;2;255;255;255mb", "ab",
     {0x47, 0x77}},
    {"colon sub-parameters", "\x1b[38:2::255:85:255ma\x1b[38:2:85:255:85mb\x1b[38:5:4mc\x1b[48:5:1md", "abcd",
     {0x1D, 0x1A, 0x11, 0x41}},
    {"the parameters after an extended colour", "\x1b[38;5;2;1ma\x1b[0;48;2;0;170;0;31mb", "ab", {0x1A, 0x24}},
    {"an extended colour out of range changes nothing", "\x1b[31m\x1b[38;5;300ma\x1b[38;2;1;2;999mb", "ab",
     {0x14, 0x14}},
    {"reverse and its reset", "\x1b[7ma\x1b[27mb\x1b[31;7mc\x1b[0;1;7md", "abcd", {0x71, 0x17, 0x41, 0x79}},
    {"faint, italic, strike and their resets show as nothing", "\x1b[2ma\x1b[3mb\x1b[9mc\x1b[22;23;29md", "abcd",
     {0x17, 0x17, 0x17, 0x17}},
    {"underline is cyan on default-coloured text", "\x1b[4ma\x1b[1mb\x1b[24mc", "abc", {0x13, 0x1B, 0x1F}},
    {"underline keeps a colour given", "\x1b[4;31ma\x1b[39mb", "ab", {0x14, 0x13}},
    {"underline kinds by sub-parameter", "\x1b[4:3ma\x1b[4:0mb\x1b[21mc", "abc", {0x13, 0x17, 0x13}},
    {"blink is bit 7", "\x1b[5ma\x1b[25mb", "ab", {0x97, 0x17}},
};

TEST(Sgr, EachRuleInBothEncodings) {
    for (const SgrCase& c : CASES) {
        for (const Encoding e : {Encoding::cp437, Encoding::utf8}) {
            const auto cells = line_cells(c.line, e, PAGER_TEXT);
            EXPECT_EQ(cells.glyphs, c.shown) << c.what;
            EXPECT_EQ(cells.attrs, c.attrs) << c.what;
        }
    }
}

TEST(Sgr, ColoursStartAfreshAtEachLine) {
    EXPECT_EQ(line_cells("\x1b[1;31;41mred", Encoding::utf8, PAGER_TEXT).attrs.back(), 0x4C);
    EXPECT_EQ(line_cells("next", Encoding::utf8, PAGER_TEXT).attrs.front(), 0x17);
}

TEST(Sgr, ColoursOnUtf8Text) {
    // "é" (C3 A9) is code page 437's 82h; "€" has no glyph there.
    const auto cells = line_cells("\x1b[32m\xc3\xa9\xe2\x82\xac", Encoding::utf8, PAGER_TEXT);
    EXPECT_EQ(cells.glyphs, "\x82\xfe");
    EXPECT_EQ(cells.attrs, (std::vector<int>{0x12, 0x12}));
}

}  // namespace

/*
 * Checks how a PC text attribute becomes the string that sets a terminal's colours: the entry's
 * colour templates, the mapping from PC to ANSI numbers, the exact VGA shades, the choice of a
 * colour mode, and the pens attribute_pen builds from them. The capabilities hold readable marks,
 * so an expected pen lists its parts in the order they are sent.
 */
#include "console/terminal/palette.h"

#include <gtest/gtest.h>

namespace {

using namespace con::term;

// Capabilities whose strings name themselves, so a pen reads as its parts.
Capabilities named_caps(int colours, bool truecolour = false) {
    Capabilities caps;
    caps.colours = colours;
    caps.truecolour = truecolour;
    caps.sgr0 = "<0>";
    caps.bold = "<b>";
    caps.blink = "<k>";
    caps.reverse = "<r>";
    caps.setaf = ColourStrings("<f%p1%d>", colours);
    caps.setab = ColourStrings("<g%p1%d>", colours);
    return caps;
}

// Expanded at first use: the same bytes the entry's template gives, padding
// dropped, and none for a colour the terminal does not have.
TEST(Palette, ColourStringsExpandTheEntrysTemplate) {
    const ColourStrings setaf("\033[3%p1%dm$<5>", 8);
    EXPECT_EQ(setaf[3], "\033[33m");
    // Read a second time, so that the string kept from the first use is compared as well as the
    // fresh one.
    EXPECT_EQ(setaf[3], "\033[33m");
    EXPECT_EQ(setaf[7], "\033[37m");
    EXPECT_EQ(setaf[8], "");
    EXPECT_EQ(setaf[-1], "");
    EXPECT_EQ(ColourStrings()[0], "");
}

TEST(Palette, PcColoursSwapRedAndBlueAgainstAnsi) {
    struct Case { int pc, ansi; };
    // The PC has blue in bit 0 and red in bit 2, ANSI the other way round. Bit 3, the bright half,
    // stays: 9 is 8 + 1 and becomes 8 + 4 = 12.
    const Case cases[] = {{0, 0}, {1, 4}, {2, 2}, {3, 6}, {4, 1}, {5, 5}, {6, 3}, {7, 7},
                          {8, 8}, {9, 12}, {10, 10}, {11, 14}, {12, 9}, {13, 13}, {14, 11}, {15, 15}};
    for (const Case& c : cases) EXPECT_EQ(ansi_colour(c.pc), c.ansi) << c.pc;
}

TEST(Palette, VgaColoursAreExact) {
    EXPECT_EQ(vga_colour(6), (Rgb{0xAA, 0x55, 0x00}));  // brown, not dark yellow
    EXPECT_EQ(vga_colour(1), (Rgb{0x00, 0x00, 0xAA}));
    EXPECT_EQ(vga_colour(8), (Rgb{0x55, 0x55, 0x55}));
    EXPECT_EQ(vga_colour(14), (Rgb{0xFF, 0xFF, 0x55}));
}

TEST(Palette, ModeFollowsTheColoursTheTerminalHas) {
    EXPECT_EQ(colour_mode(named_caps(0)), ColourMode::monochrome);
    EXPECT_EQ(colour_mode(named_caps(8)), ColourMode::eight);
    EXPECT_EQ(colour_mode(named_caps(16)), ColourMode::sixteen);
    EXPECT_EQ(colour_mode(named_caps(256)), ColourMode::sixteen);
    // Truecolour is chosen by its own flag: with the same 256 colours but no flag, the mode is
    // sixteen.
    EXPECT_EQ(colour_mode(named_caps(256, true)), ColourMode::truecolour);
}

// An attribute's pen for a terminal of so many colours.
struct PenCase {
    const char* name;
    // The low four bits are the text colour, bits 4 to 6 the background, and bit 7 blink or a
    // bright background.
    unsigned char attr;
    int colours;
    bool truecolour;
    const char* pen;
};

TEST(Palette, PensAreAlwaysExplicitFromAReset) {
    // In 0x4F the text is 15 and the background 4, which is ANSI 1. With 8 colours 15 doesn't fit,
    // so it is sent as bold and 7. Without colours only a light grey background turns into
    // reverse, and a bright text colour into bold.
    const PenCase cases[] = {
        {"white on red, 16 colours", 0x4F, 256, false, "<0><f15><g1>"},
        {"white on red, 8 colours: bright by bold", 0x4F, 8, false, "<0><b><f7><g1>"},
        {"black on black is still explicit", 0x00, 256, false, "<0><f0><g0>"},
        {"light red on light grey", 0x7C, 256, false, "<0><f9><g7>"},
        {"blinking yellow on blue, 8 colours", 0x9E, 8, false, "<0><k><b><f3><g4>"},
        {"brown on black, 24-bit", 0x06, 256, true, "<0>\x1b[38;2;170;85;0;48;2;0;0;0m"},
        {"blinking white on red, 24-bit", 0xCF, 256, true, "<0><k>\x1b[38;2;255;255;255;48;2;170;0;0m"},
        {"monochrome normal", 0x07, 0, false, "<0>"},
        {"monochrome bright", 0x0F, 0, false, "<0><b>"},
        {"monochrome reverse", 0x70, 0, false, "<0><r>"},
        {"monochrome: white on red is bright text", 0x4F, 0, false, "<0><b>"},
        {"monochrome: light red on grey is reverse", 0x7C, 0, false, "<0><r><b>"},
    };
    for (const PenCase& c : cases)
        EXPECT_EQ(attribute_pen(c.attr, named_caps(c.colours, c.truecolour)), c.pen) << c.name;
}

// With bright backgrounds bit 7 is the background's bright half, never blink;
// a terminal of 8 colours has no bright backgrounds to show.
TEST(Palette, BrightBackgroundsTakeBitSevenFromBlink) {
    // In 0xCF the background is now 12, which is ANSI 9. With 8 colours it loses its bright half
    // and falls back to 1.
    const PenCase cases[] = {
        {"white on light red, 16 colours", 0xCF, 256, false, "<0><f15><g9>"},
        {"white on light red, 8 colours: red", 0xCF, 8, false, "<0><b><f7><g1>"},
        {"white on light red, 24-bit", 0xCF, 256, true, "<0>\x1b[38;2;255;255;255;48;2;255;85;85m"},
        {"black on white, 16 colours", 0xF0, 16, false, "<0><f0><g15>"},
        {"no bit 7: as ever", 0x4F, 256, false, "<0><f15><g1>"},
    };
    for (const PenCase& c : cases)
        EXPECT_EQ(attribute_pen(c.attr, named_caps(c.colours, c.truecolour), true), c.pen) << c.name;
}

}  // namespace

// Escape sequences other than colours are read past; where one breaks off,
// its ESC shows as the glyph it is and the rest as text.
#include <gtest/gtest.h>

#include "line_cells.h"
#include "vyk/ansi/escape.h"

namespace {

using ansi_test::line_cells;
using vyk::ansi::CSI_LIMIT;
using vyk::ansi::Encoding;

struct ShownCase {
    const char* what;
    std::string line;
    std::string shown;
};

// What a sequence leaves behind is only the text around it, apart from forward moves, which add
// blanks. Literals are split where the next character is a hex digit, as in the ESC 7 case, or it
// would be read as part of the escape.
const std::vector<ShownCase> CASES = {
    {"OSC 8 hyperlink ended by ST", "\x1b]8;;http://example.org/\x1b\\link\x1b]8;;\x1b\\ text", "link text"},
    {"a window title ended by BEL", "\x1b]0;title\x07text", "text"},
    {"an OSC the line's end closes", "text\x1b]0;title", "text"},
    {"a DCS", "a\x1bPq#0;2;0;0;0\x1b\\b", "ab"},
    {"grep's erase", "a\x1b[Kb\x1b[2Jc", "abc"},
    {"cursor moves other than forward", "a\x1b[2Db\x1b[3Ac\x1b[5;5Hd\x1b[Be", "abcde"},
    {"private modes", "\x1b[?25l\x1b[?1049ha\x1b[>4;2mb", "ab"},
    {"charset and keypad choices", "\x1b(Ba\x1b=b\x1b>c\x1b" "7d", "abcd"},
    {"a forward move leaves blanks", "a\x1b[3Cb\x1b[Cc", "a   b c"},
    {"a CSI the line's end cuts short", "a\x1b[31", "a\x1b[31"},
    {"a CSI broken by a control", "\x1b[3\x01mA", "\x1b[3\x01mA"},
    {"a lone ESC", "a\x1b", "a\x1b"},
    {"ESC ESC: the first is a glyph", "\x1b\x1b[31ma", "\x1b" "a"},
    {"8-bit CSI is a glyph: 9Bh is the cent sign", "\x9b" "31ma", "\x9b" "31ma"},
};

TEST(EscapeLimits, ReadPastOrShownInCodePage437) {
    // Code page 437 has one glyph for each byte, so a broken sequence can be compared directly
    // with the bytes of the line.
    for (const ShownCase& c : CASES) EXPECT_EQ(line_cells(c.line, Encoding::cp437, 0x07).glyphs, c.shown) << c.what;
}

TEST(EscapeLimits, ForwardMoveBlanksKeepTheScreensColours) {
    // Code 41 changes only the background, turning 0x17 into 0x47. The two cells passed over keep
    // the default 0x17, although red is in force on both sides.
    const auto cells = line_cells("\x1b[41ma\x1b[2Cb", Encoding::utf8, 0x17);
    EXPECT_EQ(cells.glyphs, "a  b");
    EXPECT_EQ(cells.attrs, (std::vector<int>{0x47, 0x17, 0x17, 0x47}));
}

TEST(EscapeLimits, AControlSequenceUpToItsLimitIsReadPast) {
    // ESC [ digits m: CSI_LIMIT bytes in all is the longest read.
    const std::string fits = "\x1b[" + std::string(CSI_LIMIT - 5, '0') + "31m";
    // One more zero than above makes the sequence CSI_LIMIT + 1 bytes long, just past the limit.
    const std::string too_long = "\x1b[" + std::string(CSI_LIMIT - 4, '0') + "31m";
    ASSERT_EQ(fits.size(), CSI_LIMIT);
    // Leading zeros do not change the value, so the parameter is still 31: red foreground, 0x04.
    // The single attribute also shows that no byte of the sequence became a glyph.
    EXPECT_EQ(line_cells(fits + "a", Encoding::cp437, 0x07).attrs, std::vector<int>{0x04});
    const auto shown = line_cells(too_long + "a", Encoding::cp437, 0x07);
    EXPECT_EQ(shown.glyphs, too_long + "a");
    // A sequence shown as text must not act as well, so the last letter keeps the default colour.
    EXPECT_EQ(shown.attrs.back(), 0x07);
}

TEST(EscapeLimits, C1BytesAreTextInUtf8) {
    // U+009B, the 8-bit CSI written in UTF-8: one character, not a sequence.
    const auto cells = line_cells("\xc2\x9b" "31ma", Encoding::utf8, 0x07);
    // Six bytes give five glyphs, because C2 9B decodes to one character, followed by 3, 1, m and
    // a.
    EXPECT_EQ(cells.glyphs.size(), 5u);
    EXPECT_EQ(cells.glyphs.substr(1), "31ma");
    EXPECT_EQ(cells.attrs.back(), 0x07);
}

TEST(EscapeLimits, ParametersRead) {
    const auto params = [](const std::string& s) {
        return vyk::ansi::read_params(reinterpret_cast<const unsigned char*>(s.data()), s.size());
    };
    // The values are 38, 2, empty, 1, 2, empty and 99999999. A colon marks the value after it as a
    // sub-parameter; a semicolon does not, so sub[5] is false. The oversized last value is held at
    // LARGEST.
    const auto p = params("38:2::1:2;;99999999");
    ASSERT_EQ(p.count, 7u);
    EXPECT_EQ(p.value[0], 38);
    EXPECT_TRUE(p.sub[1] && p.sub[2] && p.sub[4] && !p.sub[5]);
    EXPECT_EQ(p.value[2], vyk::ansi::Params::EMPTY);
    EXPECT_EQ(p.value[5], vyk::ansi::Params::EMPTY);
    EXPECT_EQ(p.value[6], vyk::ansi::Params::LARGEST);
    EXPECT_EQ(params("").count, 0u);
    // A count of 0 is read as 1, so a move by 0 still goes one step.
    EXPECT_EQ(vyk::ansi::count_param(params("0"), 0), 1);
    EXPECT_EQ(vyk::ansi::count_param(params(";7"), 1), 7);
}

}  // namespace

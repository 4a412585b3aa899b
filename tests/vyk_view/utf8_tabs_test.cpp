// Tabs in unwrapped UTF-8 text stop by the columns the characters show in
// (a wide one two, a combining mark none), as a UTF-8 terminal's pager
// places them: on the screen, shifted sideways and where the search shows
// what it found.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer_fixture.h"
#include "vyk/state.h"
#include "vyk/styled_row.h"

namespace {

const std::string E_ACUTE = "\xC3\xA9";
const std::string WIDE = "\xE6\x97\xA5";     // two columns
const std::string BOX = "\xE2\x96\xA0";      // the glyph of each column of a character the code page lacks
const std::string COMBINING = "\xCC\x81";    // no column

std::string times(int n, const std::string& s) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

class Utf8Tabs : public vyktest::ViewerTest {
protected:
    void TearDown() override {
        vyk::NAMED_FILES.clear();
        ViewerTest::TearDown();
    }

    void view_utf8(const std::string& text, const std::string& keys, bool styled = true) {
        vyk::TEXT_KIND = vyk::linux_text(8, styled);
        write_file("U.TXT", text);
        vyk::NAMED_FILES.clear();
        vyk::NamedFile file;
        file.path = file.shown = "U.TXT";
        file.encoding = vyk::TextEncoding::utf8;
        vyk::NAMED_FILES.push_back(file);
        view("U.TXT", keys);
    }
};

TEST_F(Utf8Tabs, StopsCountShownColumns) {
    struct Case {
        const char* what;
        std::string line;
        std::string row;
        bool styled = true;
    };
    const Case cases[] = {
        {"ASCII", "ab\tx|", "ab      x|"},
        {"2-byte letter", E_ACUTE + "b\tx|", E_ACUTE + "b      x|"},
        {"wide character", WIDE + "b\tx|", BOX + BOX + "b     x|"},
        {"combining mark", "e" + COMBINING + "b\tx|", "eb      x|"},
        {"two tabs", E_ACUTE + E_ACUTE + "\t" + WIDE + "\tx|", E_ACUTE + E_ACUTE + "      " + BOX + BOX + "      x|"},
        {"coloured", "\x1b[31m" + E_ACUTE + "\x1b[mb\tx|", E_ACUTE + "b      x|"},
        // Escapes shown as glyphs take a column each.
        {"raw escapes", E_ACUTE + "\x1b[mb\tx|", E_ACUTE + "\xE2\x86\x90[mb   x|", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view_utf8(c.line + "\n", "", c.styled);
        EXPECT_EQ(window_row(1), c.row);
    }
}

TEST_F(Utf8Tabs, ShiftCountsShownColumns) {
    // Right shifts by 5 columns, into the tab's blanks.
    view_utf8(WIDE + WIDE + "\tx|\n", "Right");
    EXPECT_EQ(window_row(1), "   x|");
    // A line longer than a record holds: the end that Ctrl+End shows, its
    // tab stopping by the columns of 600 two-byte letters.
    const std::string longer = times(600, E_ACUTE) + "\tend|";
    view_utf8(longer + "\n" + longer + "\n", "Ctrl+End");
    EXPECT_EQ(window_row(1), times(68, E_ACUTE) + "        end|");
    EXPECT_EQ(window_row(2), window_row(1));
    view_utf8(longer + "\n", "Ctrl+End Left");
    EXPECT_EQ(window_row(1), times(73, E_ACUTE));  // the tab's blanks at the edge
    view_utf8(times(600, WIDE) + "\tend|\n", "Ctrl+End");
    EXPECT_EQ(window_row(1), times(34, BOX + BOX) + "        end|");
    // The shift's first column the right half of a wide character: a blank.
    view_utf8("x" + times(30, WIDE) + "\n", "Right Right Right Right Right Right Right Right");
    EXPECT_EQ(window_row(1), " " + times(20, BOX));
}

TEST_F(Utf8Tabs, FoundTextShowsReversedWhereItStands) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "line\n";
    text += "\x1b[32m" + WIDE + "\x1b[mb\tneedle|\n";
    view_utf8(text, "F \"needle\" Enter");
    int row = 0;
    for (int r = 1; r <= 23 && row == 0; ++r)
        if (window_row(r) == BOX + BOX + "b     needle|") row = r;
    ASSERT_NE(row, 0) << "the found line is not on the screen";
    const unsigned plain = attr_at(15, row + 1);  // the '|'
    for (int x = 9; x <= 14; ++x) EXPECT_EQ(attr_at(x, row + 1), vyk::swapped_colours(static_cast<unsigned char>(plain))) << x;
    EXPECT_EQ(attr_at(8, row + 1), plain);
}

}  // namespace

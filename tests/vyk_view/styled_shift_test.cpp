// Coloured lines shifted sideways, unwrapped: the shift counts the columns
// the characters show in (escapes none, an overstrike one, a tab to its
// stop, a wide character two, a combining mark none), and the colours set
// in the part it passes carry into the part shown, in both encodings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer_fixture.h"
#include "vyk/state.h"

namespace {

const std::string WIDE = "\xE6\x97\xA5";   // two columns
const std::string BOX = "\xE2\x96\xA0";    // the glyph of each column of a character the code page lacks
const std::string COMBINING = "\xCC\x81";  // no column
const std::string RED = "\x1b[31m", GREEN = "\x1b[32m", RESET = "\x1b[m";

constexpr unsigned GREY = 0x07, RED_ATTR = 0x04, GREEN_ATTR = 0x02, BOLD = 0x0F, UNDERLINED = 0x03;

std::string times(int n, const std::string& s) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// A stretch of the row: its glyphs (as row_text gives them), the cells
// they fill and their attribute.
struct Cells {
    std::string glyphs;
    int count;
    unsigned attr;
};

class StyledShift : public vyktest::ViewerTest {
protected:
    void TearDown() override {
        vyk::NAMED_FILES.clear();
        vyk::T_COL = 15;
        ViewerTest::TearDown();
    }

    void view_text(const std::string& text, vyk::TextEncoding encoding, const std::string& keys) {
        vyk::TEXT_KIND = vyk::linux_text(8);
        vyk::T_COL = 0x07;  // the pager's, where escapes colour the text
        write_file("S.TXT", text);
        vyk::NAMED_FILES.clear();
        vyk::NamedFile file;
        file.path = file.shown = "S.TXT";
        file.encoding = encoding;
        vyk::NAMED_FILES.push_back(file);
        view("S.TXT", keys);
    }

    // Window row r holds exactly the stretches, blank after them.
    static void expect_row(int r, const std::vector<Cells>& stretches) {
        std::string glyphs;
        int x = 1;
        for (const Cells& c : stretches) {
            glyphs += c.glyphs;
            for (int k = 0; k < c.count; ++k, ++x) EXPECT_EQ(attr_at(x, r + 1), c.attr) << "column " << x;
        }
        EXPECT_EQ(window_row(r), glyphs);
    }
};

TEST_F(StyledShift, CountsShownColumnsAndCarriesColours) {
    using vyk::TextEncoding;
    const std::string digits = "0123456789";
    struct Case {
        const char* what;
        TextEncoding encoding;
        std::string line;
        std::vector<Cells> row;
        std::string keys = "Ctrl+Right";  // a shift by 40 columns
    };
    const Case cases[] = {
        {"colour set in the part passed", TextEncoding::cp437, RED + std::string(40, '.') + digits,
         {{digits, 10, RED_ATTR}}},
        {"colour set and reset in the part passed", TextEncoding::cp437,
         RED + std::string(20, '.') + RESET + std::string(20, '.') + GREEN + "ab" + RESET + "cd",
         {{"ab", 2, GREEN_ATTR}, {"cd", 2, GREY}}},
        {"overstrikes", TextEncoding::cp437, times(40, ".\b.") + "B\bBu_\bnx",
         {{"B", 1, BOLD}, {"u", 1, GREY}, {"n", 1, UNDERLINED}, {"x", 1, GREY}}},
        {"a tab passed", TextEncoding::cp437, GREEN + "ab\t" + RESET + std::string(32, '.') + "xy",
         {{"xy", 2, GREY}}},
        {"a tab cut by the edge", TextEncoding::cp437, RED + std::string(42, '.') + "\tz" + digits,
         {{"   z" + digits, 14, RED_ATTR}}, "Ctrl+Right Right"},
        {"a forward move passed", TextEncoding::cp437, GREEN + "\x1b[30C" + std::string(10, '.') + "xy",
         {{"xy", 2, GREEN_ATTR}}},
        {"a forward move cut by the edge", TextEncoding::cp437, "\x1b[45Cxy", {{"     xy", 7, GREY}}},
        {"wide characters, the first cut by the edge", TextEncoding::utf8, RED + "x" + times(30, WIDE),
         {{" " + times(20, BOX), 21, RED_ATTR}}},
        {"combining marks", TextEncoding::utf8, GREEN + times(42, "e" + COMBINING) + RESET + "|",
         {{"ee", 2, GREEN_ATTR}, {"|", 1, GREY}}},
        {"overstrikes in UTF-8", TextEncoding::utf8, times(40, "\xC3\xA9\b\xC3\xA9") + "B\bBu",
         {{"B", 1, BOLD}, {"u", 1, GREY}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view_text(c.line + "\n", c.encoding, c.keys);
        expect_row(1, c.row);
    }
}

TEST_F(StyledShift, LinesLongerThanARecordHolds) {
    // Each column names itself; a colour change every ten columns, its
    // escape long, so that the pieces a shift reads end inside escapes.
    std::string line;
    for (int i = 0; i < 400; ++i) {
        char cell[32];
        std::snprintf(cell, sizeof cell, "\x1b[38;5;%dm%04d%s", i % 2 == 0 ? 1 : 2, i * 10, i % 2 == 0 ? "ab|..." : "cd|...");
        line += cell;
    }
    for (const auto encoding : {vyk::TextEncoding::cp437, vyk::TextEncoding::utf8}) {
        SCOPED_TRACE(encoding == vyk::TextEncoding::utf8 ? "UTF-8" : "code page 437");
        // 25 shifts of 40 columns: 1,000 columns in, 40 lines of 80 columns.
        std::string keys;
        for (int k = 0; k < 25; ++k) keys += "Ctrl+Right ";
        view_text(line + "\n" + line + "\n", encoding, keys);
        std::vector<Cells> row;
        for (int i = 100; i < 108; ++i) {
            char shown[16];
            std::snprintf(shown, sizeof shown, "%04d%s", i * 10, i % 2 == 0 ? "ab|..." : "cd|...");
            row.push_back({shown, 10, i % 2 == 0 ? RED_ATTR : GREEN_ATTR});
        }
        expect_row(1, row);
        expect_row(2, row);
    }
}

TEST_F(StyledShift, AWideCharacterCutByARecordsEndCountsTwoColumns) {
    // The read of the line's start ends inside the 331st wide character.
    view_text("a" + times(600, WIDE) + "end|\n", vyk::TextEncoding::utf8, "Ctrl+End");
    EXPECT_EQ(window_row(1), times(38, BOX + BOX) + "end|");
}

}  // namespace

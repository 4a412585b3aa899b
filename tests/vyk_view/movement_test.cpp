/*
 * Feeds key scripts to the viewer and checks what it leaves behind: the 23 window rows, the line
 * number field, the cursor and the viewer's own globals. Plain movement is a table run through one
 * parameterised test, while sideways shifting, wrapping and the empty file have fixtures of their
 * own. A test writes its file first, then calls view, which starts a new viewing and plays the
 * keys. The wrap mode outlives a viewing, so a test that views twice either relies on that or
 * resets it in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/headless.h"
#include "support/false_positives.h"
#include "viewer_fixture.h"

namespace {

using vyktest::numbered_lines;

struct Case {
    const char* name;
    int lines;         // the file: "line 1" ... "line N"
    const char* keys;  // after the first paint
    int first_line;    // shown on the window's top row; 0: the window is empty
    int rows_shown;    // rows holding a line
    // Five characters, right-aligned; five blanks where no line number is shown, as after End.
    const char* number;
};

// Each case shows in test output by its name alone.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class Movement : public vyktest::ViewerTest, public ::testing::WithParamInterface<Case> {};

TEST_P(Movement, WindowAndNumber) {
    const Case& c = GetParam();
    write_file("F.TXT", numbered_lines(c.lines));
    EXPECT_FALSE(view("F.TXT", c.keys));
    const auto rows = window_rows();
    for (int r = 0; r < 23; ++r) {
        // With rows_shown at 0 the first branch is not taken, so first_line is not used.
        const std::string want = r < c.rows_shown ? "line " + std::to_string(c.first_line + r) : "";
        EXPECT_EQ(rows[r], want) << "row " << r + 1;
    }
    EXPECT_EQ(number_field(), c.number);
    EXPECT_EQ(con::model().cur_x, 80);
    EXPECT_EQ(con::model().cur_y, 25);
}

// End leaves the window's last row free: of 100 lines it shows 22, from 79 to 100. PgUp from there
// goes back a full window, 79 - 23 = 56, but the number stays blank until something such as Home
// makes the position known again.
const Case CASES[] = {
    {"FirstPaint", 100, "", 1, 23, "    1"},
    {"PageDown", 100, "PgDn", 24, 23, "   24"},
    {"SpaceAndEnterPageOn", 100, "Space Enter", 47, 23, "   47"},
    {"PageDownThenUp", 100, "PgDn PgDn PgUp", 24, 23, "   24"},
    {"PageUpReachingTheStart", 100, "Down Down PgUp", 1, 23, "    1"},
    {"UpAndPageUpOnLineOne", 100, "Up PgUp", 1, 23, "    1"},
    {"Down", 100, "Down Down", 3, 23, "    3"},
    {"DownThenUp", 100, "Down Down Up", 2, 23, "    2"},
    {"Home", 100, "PgDn Down Home", 1, 23, "    1"},
    {"EndShowsTheLast22", 100, "End", 79, 22, "     "},
    {"NothingPastTheEnd", 100, "End PgDn Down Space Enter", 79, 22, "     "},
    {"PageUpAfterEndKeepsTheBlankNumber", 100, "End PgUp", 56, 23, "     "},
    {"UpAfterEnd", 100, "End Up", 78, 23, "     "},
    {"DownOnTheLastLine", 24, "Down Down", 2, 23, "    2"},
    {"DownAfterTheEndWasMet", 30, "PgDn Down", 24, 7, "   24"},
    {"ShortFile", 5, "PgDn Down Space Enter", 1, 5, "    1"},
    {"ShortFileEnd", 5, "End", 1, 5, "     "},
    {"ShortFileUpAfterEnd", 5, "End Up", 1, 5, "     "},
    {"ExactFillPagesToAnEmptyWindow", 23, "PgDn", 0, 0, "   24"},
    {"ExactFillPagesBack", 23, "PgDn PgUp", 1, 23, "    1"},
    {"KeypadAndGreyKeysAlike", 100, "0x5100 0x51E0", 47, 23, "   47"},
    // Keypad digits with Num Lock on carry a digit: they do nothing.
    {"KeypadDigitsDoNothing", 100, "0x5133 0x5032", 1, 23, "    1"},
};

// The name becomes part of the gtest test name, so it must be unique in the table and keep to
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Keys, Movement, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

class Sideways : public vyktest::ViewerTest {
protected:
    // A record of 999 characters whose letters show where the view starts,
    // then a short one.
    static std::string long_line() {
        std::string s;
        // 7 and 26 share no factor, so 26 neighbouring letters all differ and a view starting a
        // few columns off cannot match. Column 0 holds 'a', column 15 holds 'b' (15 * 7 = 105, 105
        // % 26 = 1).
        for (int i = 0; i < 999; ++i) s += static_cast<char>('a' + (i * 7) % 26);
        return s;
    }
    void SetUp() override {
        ViewerTest::SetUp();
        write_file("L.TXT", long_line() + "\nshort\n");
    }
    // The trailing blank lets a caller append the next key name directly.
    static std::string rights(int n) {
        std::string keys;
        for (int i = 0; i < n; ++i) keys += "Right ";
        return keys;
    }
};

TEST_F(Sideways, CutAtTheRightEdge) {
    view("L.TXT");
    EXPECT_EQ(window_row(1), long_line().substr(0, 80));
    // A full record leaves its line end unread: it comes back as an empty one.
    EXPECT_EQ(window_row(2), "");
    EXPECT_EQ(window_row(3), "short");
}

TEST_F(Sideways, RightShiftsByFiveUpTo920) {
    view("L.TXT", rights(3));
    EXPECT_EQ(vyk::LEFT_RELATIVE_POS, 15);
    EXPECT_EQ(window_row(1), long_line().substr(15, 80));
    EXPECT_EQ(window_row(3), "");  // past the end of the short record
}

TEST_F(Sideways, StopsAt920) {
    // 184 presses reach 920; the other six must change nothing.
    view("L.TXT", rights(190));
    EXPECT_EQ(vyk::LEFT_RELATIVE_POS, 920);
    // Only 999 - 920 = 79 characters remain, one short of the window's width.
    EXPECT_EQ(window_row(1), long_line().substr(920));
}

TEST_F(Sideways, LeftGoesBackToZeroAndNoFurther) {
    // Two steps right make 10, two left bring it to 0, and the third left must not go below that.
    view("L.TXT", rights(2) + "Left Left Left");
    EXPECT_EQ(vyk::LEFT_RELATIVE_POS, 0);
    EXPECT_EQ(window_row(1), long_line().substr(0, 80));
}

TEST_F(Sideways, HomeAndEndReturnToTheLeftEdge) {
    for (const char* key : {"Home", "End"}) {
        SCOPED_TRACE(key);
        // The file is only three records as read, so End still has the long one on the top row.
        view("L.TXT", rights(4) + key);
        EXPECT_EQ(vyk::LEFT_RELATIVE_POS, 0);
        EXPECT_EQ(window_row(1), long_line().substr(0, 80));
    }
}

TEST_F(Sideways, EnterReturnsToTheLeftEdge) {
    write_file("M.TXT", numbered_lines(30, std::string(100, '-') + "x"));
    view("M.TXT", "Right Right Enter");
    EXPECT_EQ(vyk::LEFT_RELATIVE_POS, 0);
    EXPECT_EQ(window_row(1), std::string(80, '-'));
}

TEST_F(Sideways, NothingWhileWrapping) {
    view("L.TXT", "w Right Right Left");
    EXPECT_EQ(vyk::LEFT_RELATIVE_POS, 0);
    EXPECT_EQ(window_row(1), long_line().substr(0, 80));
    EXPECT_EQ(window_row(2), long_line().substr(80, 80));
}

TEST_F(Sideways, WrapSwitchedOnPastTheEndStillStartsLinesAtTheirFirstCharacter) {
    // A window filled exactly, shifted right and paged past its end: the
    // toggle then has nothing to repaint, and the wrapped lines painted later
    // must not lose their first characters to the old shift.
    std::string text;
    QX_GCC12_STRING_RESTRICT_BEGIN
    for (int i = 10; i < 33; ++i) text += "#" + std::to_string(i) + std::string(100, '.') + "\n";
    QX_GCC12_STRING_RESTRICT_END
    write_file("M.TXT", text);
    view("M.TXT", "Right Right PgDn w PgUp");
    EXPECT_EQ(vyk::WRAP_MODE, 1);
    EXPECT_EQ(vyk::LEFT_RELATIVE_POS, 0);
    // Each 103-character record wraps to two rows, 80 and 23. Going back 23 rows from the end
    // covers the 11 records #22 to #32 and the tail of #21, which puts the start of #22 on row 2.
    EXPECT_EQ(window_row(2), "#22" + std::string(77, '.'));
}

class Wrapping : public vyktest::ViewerTest {};

TEST_F(Wrapping, LongRecordTakesRowsOfEighty) {
    const std::string two_hundred(200, 'z');
    write_file("W.TXT", "first\n" + two_hundred + "\nlast\n");
    view("W.TXT", "W");
    EXPECT_EQ(window_rows(6), (std::vector<std::string>{"first", std::string(80, 'z'), std::string(80, 'z'),
                                                         std::string(40, 'z'), "last", ""}));
    // Switching the wrap blanks the number, even with the first line still on top.
    EXPECT_EQ(number_field(), "     ");
}

TEST_F(Wrapping, RecordReachingTheBottomIsCutThere) {
    // 22 short lines, then a record of three display lines: one fits.
    write_file("W.TXT", numbered_lines(22) + std::string(200, 'q') + "\nafter\n");
    view("W.TXT", "w");
    EXPECT_EQ(window_row(22), "line 22");
    EXPECT_EQ(window_row(23), std::string(80, 'q'));
    EXPECT_EQ(vyk::SCREEN_LINES, 23);
    // The record cut at the bottom counts as a whole one: 22 short records and this one.
    EXPECT_EQ(vyk::SCREEN_RCDS, 23);
}

TEST_F(Wrapping, ToggleInTheMiddleKeepsTheTopRecord) {
    std::string text = numbered_lines(24);
    text += std::string(200, 'w') + "\n";
    for (int i = 26; i <= 100; ++i) text += "line " + std::to_string(i) + "\n";
    write_file("W.TXT", text);

    view("W.TXT", "PgDn W");
    std::vector<std::string> want = {"line 24", std::string(80, 'w'), std::string(80, 'w'), std::string(40, 'w')};
    for (int i = 26; want.size() < 23; ++i) want.push_back("line " + std::to_string(i));
    EXPECT_EQ(window_rows(), want);
    EXPECT_EQ(number_field(), "     ");
    EXPECT_EQ(vyk::WRAP_MODE, 1);

    // The first viewing left wrapping on; without the reset, two toggles would end with it on
    // again.
    vyk::WRAP_MODE = 0;
    view("W.TXT", "PgDn W W");
    EXPECT_EQ(window_row(1), "line 24");
    EXPECT_EQ(window_row(2), std::string(80, 'w'));
    EXPECT_EQ(window_row(3), "line 26");
    EXPECT_EQ(vyk::WRAP_MODE, 0);
}

TEST_F(Wrapping, DownAndUpMoveByDisplayLines) {
    write_file("W.TXT", std::string(150, 'a') + "\n" + numbered_lines(40));
    view("W.TXT", "w Down");
    // The 150 characters take rows of 80 and 70, and Down scrolls off only the first of them.
    EXPECT_EQ(window_row(1), std::string(70, 'a'));
    EXPECT_EQ(window_row(2), "line 1");
    EXPECT_EQ(window_row(23), "line 22");
    view("W.TXT", "Down Up");  // the wrap mode carried over into this viewing
    EXPECT_EQ(window_row(1), std::string(80, 'a'));
    EXPECT_EQ(window_row(2), std::string(70, 'a'));
    EXPECT_EQ(window_row(3), "line 1");
    // Wrapping was on from the start of this viewing and no toggle was made, so the number is
    // still known.
    EXPECT_EQ(number_field(), "    1");
}

class EmptyFile : public vyktest::ViewerTest {};

TEST_F(EmptyFile, NoticeToneAndBlankNumber) {
    write_file("E.TXT", "");
    view("E.TXT", "PgDn Down End Up Space Right");
    EXPECT_EQ(row_text(2, 1, 14), "File is empty.");
    EXPECT_EQ(attr_at(1, 2), vyk::HIGH_INTEN);
    EXPECT_EQ(number_field(), "     ");
    // One tone for the opening paint; none of the movement keys adds another.
    EXPECT_EQ(backend.tones(), (std::vector<con::Tone>{{800, 100}}));
    EXPECT_EQ(vyk::FILE_IS_EMPTY, 1);
    EXPECT_EQ(vyk::NUM_BLOCKS, 0);
}

TEST_F(EmptyFile, HomeShowsTheNoticeAgain) {
    write_file("E.TXT", "");
    view("E.TXT", "Home");
    // Home paints the notice anew and sounds its tone a second time.
    EXPECT_EQ(backend.tones(), (std::vector<con::Tone>{{800, 100}, {800, 100}}));
    EXPECT_EQ(row_text(2, 1, 14), "File is empty.");
}

}  // namespace

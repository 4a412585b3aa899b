#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "viewer_fixture.h"
#include "vyk/scan/scan.h"

namespace {

using vyktest::numbered_lines;

class Find : public vyktest::ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        write_file("F.TXT", numbered_lines(100));
    }
    // The lines of the window rows painted in FOUND_ATTR.
    std::vector<std::string> marked() {
        std::vector<std::string> rows;
        for (int r = 1; r <= 23; ++r)
            if (attr_at(1, r + 1) == vyk::FOUND_ATTR) rows.push_back(window_row(r));
        return rows;
    }
};

TEST_F(Find, HitIsCentredAndMarked) {
    view("F.TXT", "f \"line 50\" Enter");
    EXPECT_EQ(window_row(1), "line 40");
    EXPECT_EQ(window_row(11), "line 50");
    EXPECT_EQ(window_row(23), "line 62");
    EXPECT_EQ(marked(), std::vector<std::string>{"line 50"});
    EXPECT_EQ(attr_at(1, 12), vyk::FOUND_ATTR);
    EXPECT_EQ(attr_at(1, 13), 0x0Fu);
    EXPECT_EQ(number_field(), "     ");
    EXPECT_EQ(vyk::SEARCH_FLAG, 0);
    EXPECT_EQ(row_text(25), std::string(80, ' '));  // the status row is put back
    EXPECT_EQ(con::model().cur_x, 80);
    EXPECT_EQ(con::model().cur_y, 25);
}

TEST_F(Find, AHitShowsItsLinesFromTheirFirstColumn) {
    std::string text;
    for (int i = 1; i <= 60; ++i) text += "row " + std::to_string(i) + " " + std::string(100, '.') + "|\n";
    write_file("W.TXT", text);
    view("W.TXT", "Right Right F \"row 40 \" Enter");
    EXPECT_EQ(vyk::LEFT_RELATIVE_POS, 0);
    EXPECT_EQ(window_row(11).substr(0, 7), "row 40 ");
    EXPECT_EQ(window_row(1).substr(0, 7), "row 30 ");
}

TEST_F(Find, EveryRecordHoldingTheTextIsMarkedUntilTheNextRepaint) {
    view("F.TXT", "PgDn PgDn F \"6\" Enter");
    // The scan starts after line 69, so 76 is the hit; all the window's
    // records with a 6 are marked.
    EXPECT_EQ(window_row(11), "line 76");
    EXPECT_EQ(marked(), (std::vector<std::string>{"line 66", "line 67", "line 68", "line 69", "line 76", "line 86"}));

    view("F.TXT", "F \"9\" Enter");
    EXPECT_EQ(window_row(1), "line 1");  // less than half a window before the hit
    EXPECT_EQ(marked(), (std::vector<std::string>{"line 9", "line 19"}));

    view("F.TXT", "F \"9\" Enter PgUp Home");
    EXPECT_TRUE(marked().empty());
}

TEST_F(Find, SearchFromTheTopRewindsOtherwiseStartsAfterTheWindow) {
    view("F.TXT", "F \"line 2\" Enter");
    EXPECT_EQ(marked(), (std::vector<std::string>{"line 2", "line 20", "line 21", "line 22", "line 23"}));
    // Line 2 on screen, but made away from the top the search starts after the window.
    view("F.TXT", "Down F \"line 2\" Enter");
    EXPECT_EQ(window_row(11), "line 25");
}

TEST_F(Find, AgainNeverRewinds) {
    view("F.TXT", "F \"line 2\" Enter Home A");
    EXPECT_EQ(window_row(11), "line 24");
    view("F.TXT", "A");  // the text and its case mode carry over into a new viewing
    EXPECT_EQ(window_row(11), "line 24");
}

TEST_F(Find, CaseModes) {
    write_file("C.TXT", "Alpha\nbeta\nGamma\n" + numbered_lines(30));
    view("C.TXT", "S \"gamma\" Enter");
    EXPECT_EQ(row_text(25, 1, 25), "Not found.  <Press a key>");
    EXPECT_EQ(vyk::IGNORE_CASE, 0);

    view("C.TXT", "S \"gamma\" Enter Space F \"gamma\" Enter");
    EXPECT_EQ(marked(), std::vector<std::string>{"Gamma"});
    EXPECT_EQ(vyk::IGNORE_CASE, 1);

    // A after S repeats the exact search.
    view("C.TXT", "S \"Gamma\" Enter Home a");
    EXPECT_EQ(vyk::IGNORE_CASE, 0);
    EXPECT_EQ(row_text(25, 1, 25), "Not found.  <Press a key>");
}

TEST_F(Find, PromptsShowTheirTexts) {
    view("F.TXT", "F");
    EXPECT_EQ(row_text(25, 1, 6), "Find: ");
    EXPECT_EQ(con::model().cur_x, 7);
    EXPECT_EQ(attr_at(1, 25), vyk::HIGH_INTEN);

    view("F.TXT", "s");
    EXPECT_EQ(row_text(25, 1, 16), "Find(case-sen): ");
    EXPECT_EQ(con::model().cur_x, 17);

    // A with no text yet asks like F.
    view("F.TXT", "a");
    EXPECT_EQ(row_text(25, 1, 6), "Find: ");

    // The old text is offered again.
    view("F.TXT", "F \"line 7\" Enter F");
    EXPECT_EQ(row_text(25, 1, 13), "Find: line 7 ");
}

TEST_F(Find, EmptyTextSearchesNothing) {
    for (const char* keys : {"PgDn F Esc", "PgDn F Esc A Esc", "PgDn S Enter"}) {
        SCOPED_TRACE(keys);
        view("F.TXT", "PgDn");
        const auto before = con::model();
        vyk::SEARCH_ARG.fill(0);
        view("F.TXT", keys);
        EXPECT_EQ(con::model().cells, before.cells);
        EXPECT_EQ(con::model().cur_x, before.cur_x);
        EXPECT_EQ(con::model().cur_y, before.cur_y);
        EXPECT_EQ(vyk::SEARCH_ARG[0], '\0');
    }
}

TEST_F(Find, MissPutsTheViewAndTheReaderBack) {
    view("F.TXT", "PgDn Down");
    const auto before = con::model();
    const auto rows_then = window_rows();
    view("F.TXT", "PgDn Down F \"absent\" Enter");
    EXPECT_EQ(row_text(25, 1, 25), "Not found.  <Press a key>");
    EXPECT_EQ(con::model().cur_x, 80);

    view("F.TXT", "PgDn Down F \"absent\" Enter x");
    EXPECT_EQ(con::model().cells, before.cells);
    EXPECT_EQ(con::model().cur_x, before.cur_x);
    EXPECT_EQ(con::model().cur_y, before.cur_y);
    EXPECT_EQ(number_field(), "   25");

    // The next commands move from where they would have without the search.
    view("F.TXT", "PgDn Down PgDn Up");
    const auto without = window_rows();
    view("F.TXT", "PgDn Down F \"absent\" Enter x PgDn Up");
    EXPECT_EQ(window_rows(), without);
    EXPECT_EQ(number_field(), "   47");
}

TEST_F(Find, AtTheEndNothingIsFoundUnlessTheTopRewinds) {
    write_file("S.TXT", numbered_lines(5));
    // The window shows line 1 and the end: a new search rewinds.
    view("S.TXT", "F \"line 3\" Enter");
    EXPECT_EQ(marked(), std::vector<std::string>{"line 3"});
    // After End the number is blank: no rewind, and the reader is at the end.
    view("S.TXT", "End F \"line 3\" Enter");
    EXPECT_EQ(row_text(25, 1, 25), "Not found.  <Press a key>");
}

TEST_F(Find, ComparesTheRecordAsRead) {
    // The tab reaches the matcher as spaces, the bell as one space.
    write_file("T.TXT", "x\ty\nbell\ahere\n" + numbered_lines(30));
    view("T.TXT", "F \"x   y\" Enter");
    EXPECT_EQ(marked(), std::vector<std::string>{"x   y"});
    view("T.TXT", "F \"bell here\" Enter");
    EXPECT_EQ(marked(), std::vector<std::string>{"bell here"});
}

TEST_F(Find, SearchInAnEmptyFileFindsNothing) {
    write_file("E.TXT", "");
    view("E.TXT", "F \"x\" Enter");
    EXPECT_EQ(row_text(25, 1, 25), "Not found.  <Press a key>");
}

// A backend that notes each look at the keys made while the scan runs.
class WatchingBackend : public con::HeadlessBackend {
public:
    std::optional<std::uint16_t> peek_key(const con::Screen& screen) override {
        if (vyk::SEARCH_FLAG == 1) {
            screens.push_back(con::screen_text(screen));
            keys_waiting.push_back(keys_left());
        }
        return HeadlessBackend::peek_key(screen);
    }
    std::vector<std::string> screens;
    std::vector<std::size_t> keys_waiting;
};

TEST_F(Find, KeysTypedDuringTheScanWaitForTheCommandLoopAndTheScreenStaysAsItWas) {
    write_file("K.TXT", numbered_lines(3000) + "target\n" + numbered_lines(20));
    WatchingBackend watching;
    con::attach(&watching);
    ASSERT_EQ(watching.add_script("F \"target\" Enter Down"), "");
    vyk::SCAN_BUFF_USED = vyk::SCAN_BUFF_MIN;  // many reads, a look at the keys at each
    vyk::SCAN_KEY_LOOK_MS = 0;
    std::strncpy(vyk::FILENAME, "K.TXT", sizeof vyk::FILENAME - 1);
    EXPECT_THROW(vyk::VIEW(), con::KeysExhausted);
    dos::CLOSE(vyk::FH);
    vyk::SCAN_BUFF_USED = vyk::SCAN_BUFF_SIZE;
    vyk::SCAN_KEY_LOOK_MS = 10;

    ASSERT_GT(watching.screens.size(), 10u);
    for (std::size_t i = 0; i < watching.screens.size(); ++i) {
        EXPECT_EQ(watching.screens[i], watching.screens[0]) << "look " << i;
        EXPECT_EQ(watching.keys_waiting[i], 1u) << "look " << i;  // Down, not taken
    }
    EXPECT_NE(watching.screens[0].find("Looking... "), std::string::npos);
    // Down came after the hit: the found line, centred on row 11, moved up one.
    EXPECT_EQ(window_row(10), "target");
    EXPECT_EQ(watching.keys_left(), 0u);
    con::attach(nullptr);
}

}  // namespace

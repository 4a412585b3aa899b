/*
 * Drives qx::MAIN() with queued keys on a headless console and checks the characters, attributes,
 * cursor and tones it leaves behind. The menu keeps asking for keys, so a run without Esc ends
 * when the queue is empty and KeysExhausted comes out of MAIN(); with Esc it returns 0. SetUp puts
 * record_line in the interpreter's place, so choosing the game only stores its command line in
 * g_lines_run, which is emptied before each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/interpreter.h"
#include "console/keys.h"
#include "loader/menu.h"
#include "support/console_fixture.h"

namespace {

namespace key = con::key;

std::vector<std::string> g_lines_run;
int record_line(const char* line) {
    g_lines_run.emplace_back(line);
    // What the game says is covered by the fresh title screen.
    con::CPUTS("the game ran");
    return 0;
}

class Menu : public qxtest::ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        // A COMSPEC inherited from the host's environment would otherwise be visible to the
        // program under test.
        unsetenv("COMSPEC");
        g_lines_run.clear();
        con::set_interpreter(record_line);
    }
    void TearDown() override {
        // Set by a free function rather than on the fixture's backend, the interpreter would
        // otherwise outlast the test that installed it.
        con::set_interpreter(nullptr);
        ConsoleTest::TearDown();
    }
    // Runs the program on the keys; the menu waiting for one more key ends it.
    void run_until_keys_run_out(const std::vector<std::uint16_t>& codes) {
        keys(codes);
        // A normal return fails here too, so the keys passed in must not make the menu exit.
        EXPECT_THROW(qx::MAIN(), con::KeysExhausted);
    }
    // The highlighted entry: the one row of 11-13 in light red on light grey.
    int highlighted() {
        // Column 35 lies inside all three entry texts, which start at column 29 or 30. Row 12 in
        // 0x7C gives 12 - 10 = 2; 0 means that no entry is highlighted.
        int found = 0;
        for (int row = 11; row <= 13; ++row)
            if (attr_at(35, row) == 0x7C) {
                EXPECT_EQ(found, 0) << "two entries highlighted";
                found = row - 10;
            }
        return found;
    }
};

TEST_F(Menu, TitleScreenStandsWhereItBelongs) {
    run_until_keys_run_out({});
    struct Text { int row, column; const char* text; unsigned attr; };
    const Text texts[] = {
        {2, 33, "-=[ Quarrix ]=-", 0x1F},
        {11, 29, "Run Quarrix from floppy", 0x7C},
        {12, 30, "Read the \"README.DOC\"", 0x4F},
        {13, 30, "Install to hard drive", 0x4F},
        {20, 26, "Thank you for buying Quarrix", 0x0F},
        {22, 29, "Distribution by Brevant", 0x0F},
        {24, 15, "(Please ignore references to Pellworth in the game)", 0x0F},
    };
    for (const Text& t : texts) {
        EXPECT_EQ(row_bytes(t.row, t.column, static_cast<int>(std::string(t.text).size())), t.text);
        // attr_at takes the column first, row_bytes the row first.
        EXPECT_EQ(attr_at(t.column, t.row), t.attr) << t.text;
    }
    EXPECT_EQ(row_text(1, 5, 1), "┌");
    EXPECT_EQ(row_text(5, 74, 1), "┘");
    EXPECT_EQ(row_text(10, 10, 1), "┌");
    EXPECT_EQ(row_text(14, 69, 1), "┘");
    EXPECT_EQ(row_text(25, 5, 1), "└");
    EXPECT_EQ(row_text(25, 74, 1), "┘");
    EXPECT_EQ(attr_at(40, 4), 0x1Au) << "the credit line is light green on blue";
    EXPECT_EQ(attr_at(75, 25), 0x0Fu);
    EXPECT_EQ(row_text(4, 1, 1), " ");
    // The 68 cells from column 6 to 73 are those between the frame's sides at columns 5 and 74.
    EXPECT_NE(row_bytes(4, 6, 68), std::string(68, ' ')) << "a credit line on row 4";
    EXPECT_NE(row_bytes(6), std::string(80, ' ')) << "a credit line on row 6";
    EXPECT_EQ(attr_at(40, 6), 0x08u);
    // The first entry starts at column 29 and is 23 characters long, so the cell after it is 29 +
    // 23 = 52.
    EXPECT_EQ(con::WHEREX(), 52) << "the cursor follows the highlighted text";
    EXPECT_EQ(con::WHEREY(), 11);
}

TEST_F(Menu, KeysMoveTheHighlightWithinTheEntries) {
    struct Case { const char* name; std::vector<std::uint16_t> keys; int entry; };
    // The highlight stops at either end instead of wrapping: four downs from entry 1 stay on 3,
    // and three downs and an up give 2.
    const Case cases[] = {
        {"start", {}, 1},
        {"up on the first", {key::UP}, 1},
        {"left keypad on the first", {0x4B00}, 1},
        {"down", {key::DOWN}, 2},
        {"keypad down", {0x5000}, 2},
        {"right twice", {key::RIGHT, 0x4D00}, 3},
        {"down past the last", {key::DOWN, key::DOWN, key::DOWN, key::DOWN}, 3},
        {"back up", {key::DOWN, key::DOWN, key::DOWN, key::UP}, 2},
        {"keypad up", {key::DOWN, 0x4800}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole table, so each later case needs its own attach before
        // MAIN() starts again.
        con::attach(&backend);
        run_until_keys_run_out(c.keys);
        EXPECT_EQ(highlighted(), c.entry);
    }
}

TEST_F(Menu, OtherKeysBeepAndChangeNothing) {
    const std::vector<std::uint16_t> others{key::KEYPAD_ENTER, key::TAB, 0x1E61, 0x3B00, 0x8500, key::HOME};
    // Starting from entry 2 leaves room both ways, so a stray key that moved the highlight up or
    // down would show.
    std::vector<std::uint16_t> codes{key::DOWN};
    codes.insert(codes.end(), others.begin(), others.end());
    run_until_keys_run_out(codes);
    EXPECT_EQ(highlighted(), 2);
    // One tone for each of the other keys and none for the Down before them.
    EXPECT_EQ(backend.tones(), std::vector<con::Tone>(others.size(), con::Tone{200, 30}));
}

TEST_F(Menu, EscLeavesAClearedScreenWithTheFarewell) {
    keys({key::DOWN, key::ESC});
    EXPECT_EQ(qx::MAIN(), 0);
    EXPECT_EQ(row_bytes(1, 1, 25), "Quarrix Loader, exitted. ");
    for (int row = 2; row <= 25; ++row) EXPECT_EQ(row_bytes(row), std::string(80, ' '));
    EXPECT_EQ(attr_at(80, 25), 0x0Fu);
    EXPECT_EQ(con::WHEREX(), 1);
    EXPECT_EQ(con::WHEREY(), 2);
}

TEST_F(Menu, TheGameRunsAndTheMenuStartsAfresh) {
    // Enter and Space both act; many round trips must not pile up.
    std::vector<std::uint16_t> codes;
    for (int i = 0; i < 500; ++i) codes.push_back(i % 2 ? key::SPACE : key::ENTER);
    codes.push_back(key::DOWN);
    codes.push_back(key::DOWN);
    codes.push_back(key::UP);
    codes.push_back(key::ENTER);
    run_until_keys_run_out(codes);
    // An assertion that stops the test, because front() on an empty vector is undefined.
    ASSERT_EQ(g_lines_run.size(), 500u) << "entry 1 was selected afresh after the game";
    EXPECT_EQ(g_lines_run.front(), "QUARRX\\QUARRX.EXE");
    // Down, Down, Up goes 1, 2, 3, 2, so the last Enter acts on entry 2. It adds no line to the
    // 500, and the highlight is back on 1 because the menu has started over.
    EXPECT_EQ(highlighted(), 1);
    EXPECT_EQ(row_bytes(2, 33, 15), "-=[ Quarrix ]=-");
}

TEST_F(Menu, RunningTheGameClearsTheScreenFirst) {
    keys({key::ENTER});
    // The checks sit inside the interpreter because the menu redraws the screen once it returns.
    // The lambda captures nothing and can still call row_bytes, which is static.
    con::set_interpreter([](const char*) {
        EXPECT_EQ(row_bytes(1, 1, 16), "Running Quarrix ");
        EXPECT_EQ(con::WHEREY(), 2);
        EXPECT_EQ(row_bytes(11), std::string(80, ' '));
        return 0;
    });
    EXPECT_THROW(qx::MAIN(), con::KeysExhausted);
}

}  // namespace

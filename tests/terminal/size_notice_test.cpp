/*
 * Tests the notice given when a terminal has fewer than 80 columns or 25 rows, from the size check
 * to the bytes that draw it. Sizes are written rows first, columns second. The tests look only at
 * returned strings and values, so they need no real terminal. Where line breaks fall depends on
 * the width, so wrapped lines are joined with spaces before their text is compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "console/terminal/resize.h"

namespace {

using namespace con::term;

TEST(SizeNotice, OnlyAScreenOfAtLeast80By25Fits) {
    EXPECT_TRUE(screen_fits({25, 80}));
    EXPECT_TRUE(screen_fits({50, 132}));
    EXPECT_FALSE(screen_fits({24, 80}));
    EXPECT_FALSE(screen_fits({25, 79}));
}

TEST(SizeNotice, TellsTheSizesInLinesThatFitTheTerminal) {
    for (const TermSize size : {TermSize{20, 60}, TermSize{5, 12}, TermSize{1, 3}}) {
        const auto lines = size_notice(size);
        std::string all;
        for (const std::string& line : lines) {
            EXPECT_LE(line.size(), static_cast<std::size_t>(size.columns)) << line;
            all += line + ' ';
        }
        // At 3 columns a word such as "columns" has to be cut, and joining the pieces with spaces
        // leaves gaps in it. The wording is therefore looked for only from 12 columns up.
        if (size.columns >= 12) {
            EXPECT_NE(all.find("80 columns by 25 rows"), std::string::npos) << all;
            EXPECT_NE(all.find(std::to_string(size.columns) + " by " + std::to_string(size.rows)),
                      std::string::npos)
                << all;
        }
    }
}

TEST(SizeNotice, AtStartItTellsTheKeysThatLeaveAndTheWindowWhereOneIsOffered) {
    const auto text = [](const NoticeKeys& keys) {
        std::string all;
        for (const std::string& line : size_notice({24, 80}, keys)) all += line + ' ';
        return all;
    };
    struct Case {
        NoticeKeys keys;
        const char* ending;
    };
    const Case cases[] = {
        {{true, false, ""}, "larger, or press Esc, q or x to leave. "},
        {{true, true, ""}, "larger, or press W for a window, or press Esc, q or x to leave. "},
        {{false, false, ""}, "make the terminal larger. "},
    };
    for (const Case& c : cases) {
        const std::string all = text(c.keys);
        // Without this check a shorter text would make the subtraction below wrap round, and
        // substr would throw instead of the test failing plainly.
        ASSERT_GE(all.size(), std::strlen(c.ending));
        EXPECT_EQ(all.substr(all.size() - std::strlen(c.ending)), c.ending) << all;
    }
}

TEST(SizeNotice, AWindowThatDidNotOpenIsToldInLinesOfItsOwnUnderTheNotice) {
    const std::string why = "cannot open a window: no display answers (DISPLAY=:99)";
    const auto plain = size_notice({24, 40}, {true, true, ""});
    const auto refused = size_notice({24, 40}, {true, true, why});
    // The three-argument std::equal below reads as many lines from refused as plain has, so
    // refused must not be shorter.
    ASSERT_GT(refused.size(), plain.size());
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), refused.begin()));
    std::string told;
    for (std::size_t i = plain.size(); i < refused.size(); ++i) {
        EXPECT_LE(refused[i].size(), 40u) << refused[i];
        told += (told.empty() ? "" : " ") + refused[i];
    }
    // The reason has 54 characters, so at 40 columns it takes at least two lines; joined again, no
    // word may be lost or doubled.
    EXPECT_EQ(told, why);
}

TEST(SizeNotice, TheRequestAsksOnlyForWhatIsMissing) {
    EXPECT_EQ(size_request(fitting_size({24, 80})), "\x1b[8;25;80t");
    EXPECT_EQ(size_request(fitting_size({20, 60})), "\x1b[8;25;80t");
    // Rows and columns are raised separately: 50 rows are kept while 70 columns become 80.
    EXPECT_EQ(size_request(fitting_size({50, 70})), "\x1b[8;50;80t");
    EXPECT_EQ(size_request(fitting_size({10, 132})), "\x1b[8;25;132t");
}

TEST(SizeNotice, EachLineIsPlacedAtTheStartOfItsRowAndNoneBelowTheTerminal) {
    const auto address = [](int row, int column) { return std::to_string(row) + "," + std::to_string(column) + "@"; };
    const TermSize size{2, 12};
    const auto lines = size_notice(size);
    // With two lines or fewer, nothing would be left over to show that lines below a 2-row
    // terminal are dropped.
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(size_notice_bytes(size, address), "0,0@" + lines[0] + "1,0@" + lines[1]);
}

}  // namespace

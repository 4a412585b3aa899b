#include <gtest/gtest.h>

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
        if (size.columns >= 12) {
            EXPECT_NE(all.find("80 columns by 25 rows"), std::string::npos) << all;
            EXPECT_NE(all.find(std::to_string(size.columns) + " by " + std::to_string(size.rows)),
                      std::string::npos)
                << all;
        }
    }
}

TEST(SizeNotice, EachLineIsPlacedAtTheStartOfItsRowAndNoneBelowTheTerminal) {
    const auto address = [](int row, int column) { return std::to_string(row) + "," + std::to_string(column) + "@"; };
    const TermSize size{2, 12};
    const auto lines = size_notice(size);
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(size_notice_bytes(size, address), "0,0@" + lines[0] + "1,0@" + lines[1]);
}

}  // namespace

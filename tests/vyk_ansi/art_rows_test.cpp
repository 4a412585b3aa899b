// Rows of art on demand, in any order, against the art read once from its
// start: a pager going back and forth sees the same cells.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "art_cells.h"

namespace {

using vyk::ansi::ArtRows;

// Art of many rows that reaches back up: colours, moves up within the
// screen, saved places, full rows, a clear at the start, and bright
// backgrounds switched on and off along the way.
std::string long_art(int rows) {
    std::string art = "\x1b[2J\x1b[H";
    std::mt19937 rng(7);
    for (int i = 0; i < rows; ++i) {
        art += "\x1b[" + std::to_string(30 + static_cast<int>(rng() % 8)) + ";" +
               std::to_string((i % 2 ? 100 : 40) + static_cast<int>(rng() % 8)) + "m";
        art += "row " + std::to_string(i);
        if (i % 7 == 3) art += "\x1b[s\x1b[" + std::to_string(1 + rng() % 24) + "A\x1b[40C^\x1b[u";
        if (i % 50 == 20) art += i % 100 == 20 ? "\x1b[?33h" : "\x1b[?33l";
        if (i % 11 == 5) art += std::string(80 - 4 - std::to_string(i).size(), '\xb1');
        else art += "\r\n";
    }
    return art;
}

struct Source {
    std::string bytes;
    std::size_t reads = 0;
    ArtRows::Read reader() {
        return [this](std::uint64_t offset, unsigned char* buf, std::size_t n) {
            ++reads;
            if (offset >= bytes.size()) return std::size_t{0};
            const std::size_t got = std::min<std::size_t>(n, bytes.size() - offset);
            std::memcpy(buf, bytes.data() + offset, got);
            return got;
        };
    }
};

TEST(ArtRows, AnyOrderGivesTheRowsOfOneReadingFromTheStart) {
    Source src{long_art(2000)};
    const ansi_test::Rows whole = ansi_test::interpret(src.bytes);
    ArtRows rows({}, src.reader(), src.bytes.size());
    std::vector<vyk::ansi::ArtCell> row;
    // To the end and back one row at a time, as a pager's Up key goes.
    EXPECT_EQ(rows.count(), whole.size());
    for (std::uint64_t k = whole.size(); k-- > 0;) {
        ASSERT_TRUE(rows.row(k, row)) << k;
        ASSERT_EQ(row, whole[k]) << k;
    }
    std::mt19937 rng(1);
    for (int i = 0; i < 300; ++i) {
        const std::uint64_t k = rng() % whole.size();
        ASSERT_TRUE(rows.row(k, row)) << k;
        ASSERT_EQ(row, whole[k]) << k;
    }
    EXPECT_FALSE(rows.row(whole.size(), row));
}

TEST(ArtRows, PagingBackAScreenReadsNothingAgain) {
    Source src{long_art(500)};
    ArtRows rows({}, src.reader(), src.bytes.size());
    std::vector<vyk::ansi::ArtCell> row;
    for (std::uint64_t k = 0; k < 300; ++k) ASSERT_TRUE(rows.row(k, row));
    const std::size_t reads = src.reads;
    for (std::uint64_t k = 300; k-- > 300 - 2 * 25;) ASSERT_TRUE(rows.row(k, row));
    EXPECT_EQ(src.reads, reads);
}

TEST(ArtRows, ARowBeforeManyInOneChunk) {
    // One chunk hands out more rows than are kept: the row sought stays.
    Source src{"top" + std::string(1000, '\n') + "bottom"};
    const ansi_test::Rows whole = ansi_test::interpret(src.bytes);
    ArtRows rows({}, src.reader(), src.bytes.size());
    std::vector<vyk::ansi::ArtCell> row;
    ASSERT_EQ(rows.count(), 1001u);
    ASSERT_TRUE(rows.row(0, row));
    EXPECT_EQ(ansi_test::text_of(row), "top");
    ASSERT_TRUE(rows.row(1000, row));
    EXPECT_EQ(row, whole[1000]);
}

TEST(ArtRows, TheArtEndsWhereTheRecordSays) {
    Source src{"one\r\ntwo\r\nSAUCE00 not art"};
    ArtRows rows({}, src.reader(), 10);
    EXPECT_EQ(rows.count(), 2u);
}

}  // namespace

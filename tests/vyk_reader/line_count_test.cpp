// The pager's line count: the block scan's count of line ends on each
// instruction set agrees with a byte-by-byte count wherever the ends stand
// and however many there are; the count in steps is resumable, goes on
// when the file grows and starts again when it is cut or rewritten.
#include "vyk/scan/line_count.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>

#include "support/temp_dir.h"
#include "vyk/scan/byte_scan.h"
#include "vyk/scan/isa.h"

namespace {

constexpr vyk::ScanIsa ISAS[] = {vyk::ScanIsa::avx512, vyk::ScanIsa::avx2, vyk::ScanIsa::base};

std::int64_t naive_count(const std::string& s, char lec) {
    return std::count(s.begin(), s.end(), lec);
}

std::int64_t scan_count(const std::string& s, unsigned char lec) {
    return vyk::scan::count_line_ends(reinterpret_cast<const unsigned char*>(s.data()), s.size(),
                                      lec);
}

class LineEndCount : public ::testing::TestWithParam<vyk::ScanIsa> {
  protected:
    void SetUp() override { vyk::SCAN_ISA_LIMIT = GetParam(); }
    void TearDown() override { vyk::SCAN_ISA_LIMIT = vyk::ScanIsa::avx512; }
};

TEST_P(LineEndCount, EachEndCountsWhereverItStands) {
    for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 63u, 64u, 65u, 200u}) {
        for (std::size_t at = 0; at < n; ++at) {
            std::string text(n, 'a');
            text[at] = '\n';
            text[n - 1 - at] = '\0';  // a NUL is no line end here
            ASSERT_EQ(scan_count(text, 10), at == n - 1 - at ? 0 : 1) << at << " of " << n;
        }
    }
}

// A byte lane holds a count up to 255: all line ends, and long random text,
// run past many of its rounds.
TEST_P(LineEndCount, ManyEndsInARowAndRandomText) {
    for (std::size_t n : {255u * 16, 255u * 64 + 1, 100003u}) {
        EXPECT_EQ(scan_count(std::string(n, '\n'), 10), static_cast<std::int64_t>(n)) << n;
        EXPECT_EQ(scan_count(std::string(n, '\r'), 13), static_cast<std::int64_t>(n)) << n;
    }
    std::mt19937 rng(7);
    std::string text(300001, 'x');
    for (char& c : text) c = static_cast<char>(rng() % 4 == 0 ? '\n' : rng() % 256);
    for (std::size_t from : {0u, 1u, 7u, 33u})
        EXPECT_EQ(scan_count(text.substr(from), 10), naive_count(text.substr(from), '\n')) << from;
    EXPECT_EQ(scan_count(text, 13), naive_count(text, '\r'));
}

INSTANTIATE_TEST_SUITE_P(EachInstructionSet, LineEndCount, ::testing::ValuesIn(ISAS),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param));
                         });

class LineCountOfAFile : public ::testing::Test {
  protected:
    void write(const std::string& text, std::ios::openmode mode = std::ios::trunc) {
        std::ofstream(path, std::ios::binary | mode) << text;
    }
    int open_file() {
        fd = open(path.c_str(), O_RDONLY);
        return fd;
    }
    // Steps of `bytes` until done, checking each one's count against the text.
    vyk::LineCount::Progress step_through(vyk::LineCount& count, const std::string& text,
                                          std::int64_t bytes) {
        vyk::LineCount::Progress p = count.progress();
        for (int steps = 0; !p.done && steps < 100000; ++steps) {
            const std::int64_t before = p.counted;
            p = count.step({bytes});
            EXPECT_LE(p.counted - before, bytes);
            EXPECT_EQ(p.line_ends, naive_count(text.substr(0, p.counted), '\n')) << p.counted;
            if (p.counted == before) break;
        }
        return p;
    }
    void TearDown() override {
        if (fd >= 0) close(fd);
    }

    qxtest::TempDir dir{"vyk_line_count_"};
    std::string path = (dir.path() / "log.txt").string();
    int fd = -1;
};

TEST_F(LineCountOfAFile, CountsInStepsToTheOffsetAsked) {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "line " + std::to_string(i) + (i % 7 ? "\n" : "\r\n");
    write(text);
    ASSERT_GE(open_file(), 0);
    vyk::LineCount count(fd, '\n');
    count.count_to(static_cast<std::int64_t>(text.size()) - 3);
    const auto p = step_through(count, text, 1000);
    EXPECT_TRUE(p.done);
    EXPECT_EQ(p.counted, static_cast<std::int64_t>(text.size()) - 3);
    EXPECT_EQ(p.error, 0);
    // The last line is cut by the offset: it counts as a record.
    EXPECT_EQ(count.records(), 5000);
    // Steps after the end change nothing.
    EXPECT_EQ(count.step({}).line_ends, p.line_ends);
    EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 0);

    vyk::LineCount whole(fd, '\n');
    whole.count_to(static_cast<std::int64_t>(text.size()));
    EXPECT_EQ(whole.step({}).line_ends, 5000);
    EXPECT_EQ(whole.records(), 5000);
}

TEST_F(LineCountOfAFile, GoesOnWhenTheFileGrowsAndStartsAgainWhenItShrinks) {
    std::string text = "one\ntwo\nthree";
    write(text);
    ASSERT_GE(open_file(), 0);
    vyk::LineCount count(fd, '\n');
    count.count_to(static_cast<std::int64_t>(text.size()));
    EXPECT_EQ(step_through(count, text, 5).line_ends, 2);
    EXPECT_EQ(count.records(), 3);

    const std::string more = "\nfour\nfive\n";
    write(more, std::ios::app);
    text += more;
    count.count_to(static_cast<std::int64_t>(text.size()));
    EXPECT_FALSE(count.progress().done);
    // Only the new bytes are read: one step of their length finishes it.
    const auto grown = count.step({static_cast<std::int64_t>(more.size())});
    EXPECT_TRUE(grown.done);
    EXPECT_EQ(grown.line_ends, 5);
    EXPECT_EQ(count.records(), 5);

    // Rewritten in place with other text, same length: counted afresh.
    std::string other(text.size(), 'x');
    other[3] = '\n';
    write(other);
    count.restart();
    EXPECT_EQ(step_through(count, other, 4).line_ends, 1);

    // A smaller offset counts from the start.
    count.count_to(3);
    EXPECT_EQ(step_through(count, other, 100).line_ends, 0);
    EXPECT_EQ(count.records(), 1);
}

TEST_F(LineCountOfAFile, AFileCutUnderTheCountEndsItAtItsEnd) {
    write("a\nb\nc\n");
    ASSERT_GE(open_file(), 0);
    vyk::LineCount count(fd, '\n');
    count.count_to(1000);
    const auto p = count.step({});
    EXPECT_TRUE(p.done);
    EXPECT_EQ(p.counted, 6);
    EXPECT_EQ(p.line_ends, 3);
    EXPECT_EQ(p.error, 0);

    vyk::LineCount broken(-1, '\n');
    broken.count_to(10);
    const auto e = broken.step({});
    EXPECT_TRUE(e.done);
    EXPECT_EQ(e.error, EBADF);
    EXPECT_EQ(e.line_ends, 0);
}

TEST_F(LineCountOfAFile, TheLineEndIsTheCallers) {
    write("dos\rtext\rend");
    ASSERT_GE(open_file(), 0);
    vyk::LineCount count(fd, '\r');
    count.count_to(12);
    EXPECT_EQ(count.step({}).line_ends, 2);
    EXPECT_EQ(count.records(), 3);
}

}  // namespace

// Byte steps at block edges, the steps back, the ends of the file, and files
// that fail or change under the reader.
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "reader_fixture.h"

namespace {

using qxtest::ReaderTest;

std::string rep(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// Bytes whose value tells their offset, so a misplaced step shows.
std::string numbered(int n) {
    std::string s;
    // 23 does not divide 4096, so blocks start on different letters: offset 0 holds 'A', 4096
    // holds 'C' (4096 % 23 is 2) and 8192 holds 'E'. A byte taken from the same index of the wrong
    // block therefore fails the comparison.
    for (int i = 0; i < n; ++i) s += static_cast<char>('A' + i % 23);
    return s;
}

TEST_F(ReaderTest, AFileOf4096BytesIsOneBlock) {
    open_text(numbered(4096));
    for (int i = 0; i < 4096; ++i) ASSERT_EQ(vyk::FGETBYTE(), 'A' + i % 23);
    EXPECT_EQ(vyk::FGETBYTE(), -1);
    // The file ends exactly on a block edge, so the reader must stay in block 0 with its index one
    // past the last byte, and not move on to an empty block 1.
    EXPECT_EQ(vyk::FBUFBLOCK, 0);
    EXPECT_EQ(vyk::FBUFNDX, 4096);
}

TEST_F(ReaderTest, TheLastByteOf4097ComesFromBlockOneAndBackReloadsBlockZero) {
    open_text(numbered(4097));
    for (int i = 0; i < 4096; ++i) vyk::FGETBYTE();
    EXPECT_EQ(vyk::FGETBYTE(), 'A' + 4096 % 23);
    EXPECT_EQ(vyk::FBUFBLOCK, 1);
    EXPECT_EQ(vyk::FBUFBYTES, 1);
    EXPECT_EQ(vyk::FGETBYTE(), -1);
    // Hitting the end did not move the position, so the first step back returns the last byte once
    // more. The second one finds index 0 of block 1 and has to load block 0 again, landing on its
    // last byte.
    EXPECT_EQ(vyk::FPREVBYTE(), 'A' + 4096 % 23);
    EXPECT_EQ(vyk::FPREVBYTE(), 'A' + 4095 % 23);
    EXPECT_EQ(vyk::FBUFBLOCK, 0);
    EXPECT_EQ(vyk::FBUFBYTES, 4096);
    EXPECT_EQ(offset(), 4095);
}

TEST_F(ReaderTest, AnEmptyFileIsAtBothEnds) {
    open_text("");
    EXPECT_EQ(vyk::NUM_BLOCKS, 0);
    // With no blocks this asks for block -1, which must be held to 0.
    vyk::place_reader(vyk::NUM_BLOCKS - 1, vyk::BLOCK_SIZE, 0, 0);  // End: stays at block 0
    EXPECT_EQ(offset(), 0);
    EXPECT_EQ(vyk::FGETBYTE(), -1);
    EXPECT_EQ(vyk::FPREVBYTE(), -1);
    for (int wrap : {0, 1}) {
        vyk::WRAP_MODE = wrap;
        EXPECT_EQ(vyk::FPREVRECORD(), -1);
        EXPECT_EQ(vyk::FPREVLINE(), -1);
        EXPECT_EQ(vyk::START_OF_FILE, 1);
    }
}

TEST_F(ReaderTest, StepsBackAtTheStartLeaveTheCountersAlone) {
    open_text("first\nsecond\n");
    // Arbitrary nonzero counts, so that a step back that fails but still counts or resets them
    // would show.
    vyk::LINES_READ = 7;
    vyk::RCDS_READ = 5;
    EXPECT_EQ(vyk::FPREVRECORD(), -1);
    EXPECT_EQ(vyk::START_OF_FILE, 1);
    EXPECT_EQ(vyk::LINES_READ, 7);
    EXPECT_EQ(vyk::RCDS_READ, 5);
    ASSERT_EQ(vyk::FGETRECORD(vyk::STRING.data(), vyk::STRING_SIZE), 0);
    EXPECT_EQ(vyk::FPREVRECORD(), 0);  // over the first record: offset 0
    EXPECT_EQ(offset(), 0);
    // The flag tells that a step back found nothing before it, not that the position is 0; this
    // step moved, so the flag is clear even at offset 0.
    EXPECT_EQ(vyk::START_OF_FILE, 0);
}

struct BackCase {
    const char* what;
    std::string bytes;
    int wrap;
    bool lines;         // FPREVLINE instead of FPREVRECORD
    std::vector<std::int64_t> landings;  // offsets after each step back from the end
    // LINES_READ after all the steps; it counts up when stepping back, and a wrapped record adds
    // one for each screen row it fills.
    int lines_read;
};

// A case shows in test output by its name alone.
void PrintTo(const BackCase& c, std::ostream* out) { *out << c.what; }

class BackTable : public ReaderTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackTable, StepsBackFromTheEndLandWhereExpected) {
    const BackCase& c = GetParam();
    open_text(c.bytes);
    vyk::WRAP_MODE = c.wrap;
    // The index asked for is a whole block; it is held to the bytes the last block has, so the
    // steps start at the end of the file even when that block is short.
    vyk::place_reader(vyk::NUM_BLOCKS - 1, vyk::BLOCK_SIZE, 0, 0);
    vyk::LINES_READ = 0;
    // The loop ends at the first step that returns nonzero; the limit of 50 turns a reader that
    // never reaches the start into a failure instead of a hang.
    std::vector<std::int64_t> got;
    while ((c.lines ? vyk::FPREVLINE() : vyk::FPREVRECORD()) == 0 && got.size() < 50) got.push_back(offset());
    EXPECT_EQ(got, c.landings);
    EXPECT_EQ(vyk::LINES_READ, c.lines_read);
}

// Landings run from the last record to the first: in "ab\n\ncd\n" they are 4 for "cd", 3 for the
// empty record and 0 for "ab". An 80-column line leaves its line end as a row of its own, hence
// 80. In the backspace case the \b takes no column, so the first row is 79 x's, \b and y, 81
// bytes, and z starts the next at 81. The NUL case passes its length, as the literal would
// otherwise stop at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Reader, BackTable,
    ::testing::Values(
        BackCase{"records", "ab\n\ncd\n", 0, false, {4, 3, 0}, 3},
        BackCase{"record_without_line_end", "ab\ncd", 0, false, {3, 0}, 2},
        BackCase{"record_wrap_counts_all_bytes", rep('x', 200) + "\n", 1, false, {0}, 3},
        BackCase{"nul_ends_records_backwards", std::string("ab\0cd\n", 6), 0, false, {3, 0}, 2},
        BackCase{"display_lines_of_200", rep('x', 200) + "\n", 1, true, {160, 80, 0}, 3},
        BackCase{"display_lines_of_exactly_80", rep('x', 80) + "\n", 1, true, {80, 0}, 2},
        BackCase{"display_lines_skip_crlf_and_backspace",
                 rep('x', 79) + "\b" + "yz" + "\r\n", 1, true, {81, 0}, 2},
        BackCase{"record_across_blocks", rep('a', 4090) + "\n" + rep('b', 20) + "\n", 0, false,
                 {4091, 0}, 2}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ReaderTest, ForwardAndBackAcrossABlockBoundaryHaveNoSeam) {
    // The second record starts at 4094, so two of its b's lie in block 0 and eight in block 1.
    open_text(rep('a', 4093) + "\n" + "bbbbbbbbbb" + "\n");
    ASSERT_EQ(vyk::FGETRECORD(vyk::STRING.data(), vyk::STRING_SIZE), 0);
    vyk::reader_seek(4094);  // the start of the spanning record
    ASSERT_EQ(vyk::FGETRECORD(vyk::STRING.data(), vyk::STRING_SIZE), 0);
    EXPECT_EQ(string_text(), "bbbbbbbbbb");
    EXPECT_EQ(vyk::FPREVRECORD(), 0);
    EXPECT_EQ(offset(), 4094);
}

TEST_F(ReaderTest, AFileThatShrinksWhileOpenEndsEarly) {
    open_text(rep('x', 3 * 4096 + 100));
    ASSERT_EQ(truncate(host("TEXT.TXT").c_str(), 4096 + 10), 0);
    // The limits of 20000 lie above the 12388 bytes first written, so they stop only a runaway
    // loop.
    int bytes = 0;
    while (vyk::FGETBYTE() >= 0 && bytes < 20000) ++bytes;
    EXPECT_EQ(bytes, 4096 + 10);
    EXPECT_EQ(vyk::FGETBYTE(), -1);  // and again, without walking on
    // A repeated read at the end must not try blocks 2 and 3, which the size at opening still
    // promised.
    EXPECT_EQ(vyk::FBUFBLOCK, 1);
    int back = 0;
    while (vyk::FPREVBYTE() >= 0 && back < 20000) ++back;
    EXPECT_EQ(back, 4096 + 10);
    EXPECT_EQ(offset(), 0);
    // Block 3 would start at 12288, past the 4106 bytes left, so it loads with no bytes and the
    // record read reports the end.
    vyk::place_reader(vyk::NUM_BLOCKS - 1, 0, 0, 0);  // End: beyond what is left
    EXPECT_EQ(vyk::FBUFBYTES, 0);
    EXPECT_EQ(vyk::FGETRECORD(vyk::STRING.data(), vyk::STRING_SIZE), -1);
    EXPECT_EQ(vyk::EOF_FLAG, 1);
}

TEST_F(ReaderTest, AStepBackIntoABlockThatWillNotLoadKeepsThePosition) {
    open_text(numbered(3 * 4096));
    // One byte into block 2: the first step back is served from the buffer, and the next one needs
    // block 1.
    vyk::reader_seek(2 * 4096 + 1);
    ASSERT_EQ(vyk::FPREVBYTE(), 'A' + 2 * 4096 % 23);
    ASSERT_EQ(vyk::FBUFBLOCK, 2);
    ASSERT_EQ(truncate(host("TEXT.TXT").c_str(), 4096), 0);  // block 1 is gone
    EXPECT_EQ(vyk::FPREVBYTE(), -1);
    // The failed load must not leave the reader half moved, in block 1 or at a wrong index.
    EXPECT_EQ(offset(), 2 * 4096);
    EXPECT_EQ(vyk::FPREVRECORD(), -1);
    EXPECT_EQ(offset(), 2 * 4096);
}

TEST_F(ReaderTest, AFailedReadIsNeverTakenForData) {
    open_text(rep('x', 2 * 4096) + "tail\n");
    dos::CLOSE(vyk::FH);  // every later seek and read fails
    vyk::FH = -1;
    // Block 0 was loaded at opening, so its bytes still come from memory; the first real read is
    // the one for block 1.
    for (int i = 0; i < 4096; ++i) ASSERT_EQ(vyk::FGETBYTE(), 'x');
    EXPECT_EQ(vyk::FGETBYTE(), -1);
    // A count of 0 keeps the old contents of the buffer from being served as block 1.
    EXPECT_EQ(vyk::FBUFBYTES, 0);
    EXPECT_EQ(vyk::FGETRECORD(vyk::STRING.data(), vyk::STRING_SIZE), -1);
    EXPECT_EQ(vyk::FPREVRECORD(), -1);  // block 0 cannot come back either
}

TEST_F(ReaderTest, WithoutABufferEveryReadIsAtTheEnd) {
    open_text("abc\n");
    vyk::FILE_BUFF_PTR.reset();
    // Rewinding must cope with the missing buffer too, and the file does hold bytes, so the -1
    // below comes from the buffer alone.
    vyk::rewind_reader();
    EXPECT_EQ(vyk::FGETBYTE(), -1);
    EXPECT_EQ(vyk::FGETRECORD(vyk::STRING.data(), vyk::STRING_SIZE), -1);
}

// Offsets beyond 4 GiB: the block number and every offset are 64-bit.
TEST_F(ReaderTest, AFiveGibibyteFilePagesEndsAndStepsBackCorrectly) {
    const std::int64_t size = 5LL << 30;
    const std::string tail = "next to last\nthe last line\n";
    {
        const int fd = open(host("BIG.TXT").c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, size), 0);  // sparse: costs no disk
        const std::int64_t last_block = size - 4096;
        // The first line end falls at last_block - 10, so the record starts at last_block - 9:
        // "across th" ends one block and "e boundary" opens the last.
        ASSERT_EQ(pwrite(fd, "\nacross the boundary\n", 21, last_block - 10), 21);
        const auto at = static_cast<off_t>(size - static_cast<std::int64_t>(tail.size()));
        ASSERT_EQ(pwrite(fd, tail.data(), tail.size(), at), static_cast<ssize_t>(tail.size()));
        close(fd);
    }
    open_named("R:\\BIG.TXT");
    EXPECT_EQ(vyk::FILESIZE, size);
    EXPECT_EQ(vyk::NUM_BLOCKS, size / 4096);
    vyk::place_reader(vyk::NUM_BLOCKS - 1, vyk::BLOCK_SIZE, 0, 0);  // End
    EXPECT_EQ(vyk::FBUFBYTES, 4096);
    // The file starts with a long hole that reads as NULs and shows no line end, so LF is set by
    // hand before stepping back over records.
    vyk::LINE_END_CHAR = 10;
    ASSERT_EQ(vyk::FPREVRECORD(), 0);
    ASSERT_EQ(vyk::FGETRECORD(vyk::STRING.data(), vyk::STRING_SIZE), 0);
    EXPECT_EQ(string_text(), "the last line");
    EXPECT_EQ(vyk::FGETRECORD(vyk::STRING.data(), vyk::STRING_SIZE), -1);
    // The record that crosses into the last block reads whole from the one before.
    vyk::reader_seek((vyk::NUM_BLOCKS - 1) * vyk::BLOCK_SIZE - 9);
    ASSERT_EQ(vyk::FGETRECORD(vyk::STRING.data(), vyk::STRING_SIZE), 0);
    EXPECT_EQ(string_text(), "across the boundary");
    // The product exceeds 32 bits, so a block number or offset cut to that width could not pass.
    EXPECT_GT(vyk::FBUFBLOCK * 4096, 1LL << 32);
}

}  // namespace

// The forward reads: what records and display lines hold, and what they count.
#include <string>
#include <vector>

using namespace std::string_literals;

#include "reader_fixture.h"

namespace {

using qxtest::ReaderTest;

// One file's bytes, the modes they are read in, and what must come out. The last field has a
// default, so the rows for the loader's text can leave it off.
struct ReadCase {
    const char* what;
    std::string bytes;
    int wrap;       // WRAP_MODE; 1 with FGETLINE reads display lines
    bool lines;     // FGETLINE instead of FGETRECORD
    std::vector<std::string> expected;
    // With wrap on, a record read whole still counts its display lines: 200, 80 and 0 characters
    // give 3 + 1 + 1 lines but 3 records. Reading display lines under wrap leaves RCDS_READ at 0.
    int lines_read;
    int rcds_read;
    int pager_tabs = 0;  // the pager's text with these tab stops; 0: the loader's
};

// n must not be negative: the cast would turn it into an enormous length.
std::string rep(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// A case shows in test output by its name alone.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.what; }

// TestWithParam would bring in a second ::testing::Test beside the fixture's own, hence the bare
// parameter interface.
class ReadTable : public ReaderTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadTable, ReadsTheExpectedTextsThenTheEnd) {
    const ReadCase& c = GetParam();
    if (c.pager_tabs) vyk::TEXT_KIND = vyk::linux_text(c.pager_tabs);
    open_text(c.bytes);
    vyk::WRAP_MODE = c.wrap;
    std::vector<std::string> got;
    // The longest case expects five texts, so a reader that never reports the end stops after 100
    // reads and fails the comparison below instead of hanging.
    for (int guard = 0; guard < 100; ++guard) {
        const int r = c.lines ? vyk::FGETLINE(vyk::STRING.data(), vyk::STRING_SIZE)
                              : vyk::FGETRECORD(vyk::STRING.data(), vyk::STRING_SIZE);
        if (r != 0) {
            ASSERT_EQ(r, -1);
            break;
        }
        got.push_back(string_text());
        EXPECT_EQ(vyk::string_length(), static_cast<int>(got.back().size()));
        // A last record without a line end is still an ordinary read: for "ab\ncd" the second call
        // gives "cd" with the flag at 0, and only the third returns -1 and sets it.
        EXPECT_EQ(vyk::EOF_FLAG, 0);
    }
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(vyk::EOF_FLAG, 1);
    // The read that meets the end must also empty STRING, or the last record would seem to come
    // twice.
    EXPECT_EQ(string_text(), "");
    EXPECT_EQ(vyk::string_length(), 0);
    EXPECT_EQ(vyk::LINES_READ, c.lines_read);
    EXPECT_EQ(vyk::RCDS_READ, c.rcds_read);
}

// The cut falls right after the last x, so the next record is exactly "yz".
const std::string k1000 = rep('x', 999) + "yz";

// How some rows get their numbers: 4096 a's fill four records of 999 (3996), and the 100 left over
// join "bc", whose line feeds drop. After 997 x's a tab would run to column 1000, but the cut at
// 999 leaves two spaces. For the pager, 5000 characters make 62 full rows of 80 and one of 40, so
// 63 lines, while STRING holds 992 of them, the last multiple of 8 below the cut.
INSTANTIATE_TEST_SUITE_P(
    Reader, ReadTable,
    ::testing::Values(
        ReadCase{"empty_file", "", 0, false, {}, 0, 0},
        ReadCase{"empty_file_lines", "", 1, true, {}, 0, 0},
        ReadCase{"last_record_without_line_end", "ab\ncd", 0, false, {"ab", "cd"}, 2, 2},
        ReadCase{"two_line_ends_give_an_empty_record", "a\n\nb\n", 0, false, {"a", "", "b"}, 3, 3},
        ReadCase{"crlf_drops_the_carriage_returns", "one\r\ntwo\r\n", 0, false, {"one", "two"}, 2, 2},
        ReadCase{"bare_cr_ends_records", "one\rtwo\r\rthree", 0, false, {"one", "two", "", "three"}, 4, 4},
        ReadCase{"line_feeds_after_the_first_block_drop", rep('a', 4096) + "b\nc\n", 0, false,
                 {rep('a', 999), rep('a', 999), rep('a', 999), rep('a', 999), rep('a', 100) + "bc"}, 5, 5},
        ReadCase{"nul_ends_a_record_ctrl_z_is_stored", "a\0b\x1a\n"s, 0, false, {"a", "b\x1a"}, 2, 2},
        ReadCase{"tab_at_start_is_four_spaces", "\tx\n", 0, false, {"    x"}, 1, 1},
        ReadCase{"tab_after_two_is_two_spaces", "ab\tc\n", 0, false, {"ab  c"}, 1, 1},
        ReadCase{"bell_is_a_space", "a\ab\n", 0, false, {"a b"}, 1, 1},
        ReadCase{"leading_backspace_dropped_inner_kept", "\bab\bc\n", 0, false, {"ab\bc"}, 1, 1},
        ReadCase{"display_line_drops_every_backspace", "a\bb\n", 1, true, {"ab"}, 1, 0},
        ReadCase{"thousand_characters_cut_at_999", k1000 + "\n", 0, false, {rep('x', 999), "yz"}, 2, 2},
        ReadCase{"tab_stops_at_the_cut", rep('x', 997) + "\tq\n", 0, false, {rep('x', 997) + "  ", "q"}, 2, 2},
        ReadCase{"wrap_counts_display_lines_per_record", rep('x', 200) + "\n" + rep('y', 80) + "\n\n", 1,
                 false, {rep('x', 200), rep('y', 80), ""}, 3 + 1 + 1, 3},
        ReadCase{"wrap_200_reads_80_80_40", rep('x', 200) + "\n", 1, true,
                 {rep('x', 80), rep('x', 80), rep('x', 40)}, 3, 0},
        ReadCase{"wrap_exactly_80_gives_an_empty_line", rep('x', 80) + "\nz", 1, true, {rep('x', 80), "", "z"},
                 3, 0},
        ReadCase{"wrap_off_lines_are_records", rep('x', 200) + "\n", 0, true, {rep('x', 200)}, 1, 1},
        ReadCase{"trailing_dropped_bytes_read_as_the_end", "a\n\r\r", 0, false, {"a"}, 1, 1},
        // The pager's text.
        // A line of any length is one record; STRING holds its start, short of
        // the cut by no more than a tab stop.
        ReadCase{"pager_line_feeds_after_the_first_block_end_lines", rep('a', 5000) + "\nb\r\nc\n", 0, false,
                 {rep('a', 992), "b", "c"}, 3, 3, 8},
        ReadCase{"pager_wrapped_long_line_counts_its_rows", rep('a', 5000) + "\n", 1, false, {rep('a', 992)}, 63, 1, 8},
        ReadCase{"pager_bare_cr_when_the_sample_has_no_line_feed", "one\rtwo\r", 0, false, {"one", "two"}, 2, 2, 8},
        ReadCase{"pager_nul_is_a_blank_not_a_line_end", "a\0b\nc"s, 0, false, {"a b", "c"}, 2, 2, 8},
        ReadCase{"pager_tabs_of_8", "\tx\nabc\ty\n", 0, false, {rep(' ', 8) + "x", "abc     y"}, 2, 2, 8},
        ReadCase{"pager_tabs_of_3_in_display_lines", "a\tb\tc\n", 1, true, {"a  b  c"}, 1, 0, 3}),
    [](const auto& info) { return std::string(info.param.what); });

// The first line takes 4091 bytes with its line feed, so with blocks of 4096 the 20 b's lie 5 in
// the first block and 15 in the second. FBUFBLOCK at 1 shows that the reader did move on.
TEST_F(ReaderTest, ARecordAcrossABlockBoundaryReadsWhole) {
    const std::string first = rep('a', 4090) + "\n";
    const std::string spanning = rep('b', 20);
    open_text(first + spanning + "\nend\n");
    ASSERT_EQ(vyk::FGETRECORD(vyk::STRING.data(), vyk::STRING_SIZE), 0);
    EXPECT_EQ(string_text(), rep('a', 999));
    // The second to fourth reads give 999 a's each, and the fifth the remaining 4090 - 3996 = 94.
    for (int i = 0; i < 4; ++i) ASSERT_EQ(vyk::FGETRECORD(vyk::STRING.data(), vyk::STRING_SIZE), 0);
    EXPECT_EQ(string_text(), rep('a', 94));
    ASSERT_EQ(vyk::FGETRECORD(vyk::STRING.data(), vyk::STRING_SIZE), 0);
    EXPECT_EQ(string_text(), spanning);
    EXPECT_EQ(vyk::FBUFBLOCK, 1);
}

// At 998 characters the first record stays below the cut and comes whole. Ending "ab" with a
// single NUL would leave old x's from index 3 to 997.
TEST_F(ReaderTest, StringTailStaysNulAfterALongThenAShortRecord) {
    open_text(rep('x', 998) + "\nab\n");
    ASSERT_EQ(vyk::FGETRECORD(vyk::STRING.data(), vyk::STRING_SIZE), 0);
    ASSERT_EQ(vyk::FGETRECORD(vyk::STRING.data(), vyk::STRING_SIZE), 0);
    EXPECT_EQ(string_text(), "ab");
    for (std::size_t i = 2; i < vyk::STRING.size(); ++i) ASSERT_EQ(vyk::STRING[i], 0) << i;
}

// The block scans copy many bytes at a time: whatever follows a record in
// the block (the next records, a tab's text) must not stay behind it.
TEST_F(ReaderTest, StringTailStaysNulWhateverFollowsTheRecordInTheBlock) {
    // Short records stand right before long ones: a 32-byte copy for "short" would also carry its
    // line feed and 26 of the y's.
    const std::vector<std::string> records = {"short", rep('y', 70), "a\tb", "", rep('z', 40) + "\t" + rep('w', 40),
                                              "q", rep('v', 33), "x"};
    std::string text;
    for (const auto& r : records) text += r + "\n";
    open_text(text);
    while (vyk::FGETRECORD(vyk::STRING.data(), vyk::STRING_SIZE) == 0) {
        // The length is that of the stored text, not of the bytes in the file: "a\tb" is 3 bytes
        // there but 5 characters here, with the tab filled up to column 4.
        const auto len = static_cast<std::size_t>(vyk::string_length());
        for (std::size_t i = len; i < vyk::STRING.size(); ++i) ASSERT_EQ(vyk::STRING[i], 0) << string_text() << " " << i;
    }
}

// The '#' filling makes any byte the read leaves alone show up; all 14 after "ab" must be 0.
TEST_F(ReaderTest, AnyOtherBufferIsClearedWhole) {
    open_text("ab\n");
    char buff[16];
    std::memset(buff, '#', sizeof buff);
    ASSERT_EQ(vyk::FGETRECORD(buff, sizeof buff), 0);
    EXPECT_STREQ(buff, "ab");
    for (std::size_t i = 2; i < sizeof buff; ++i) EXPECT_EQ(buff[i], 0) << i;
}

// The buffer's size wins over the wrap width: of 30 x's, which would fit in one line of 80, 11 are
// stored and the twelfth byte is the NUL that std::string needs to find the end.
TEST_F(ReaderTest, ADisplayLineNeverOverrunsASmallBuffer) {
    vyk::WRAP_MODE = 1;
    open_text(rep('x', 30) + "\n");
    char buff[12];
    ASSERT_EQ(vyk::FGETLINE(buff, sizeof buff), 0);
    EXPECT_EQ(std::string(buff), rep('x', 11));
}

}  // namespace

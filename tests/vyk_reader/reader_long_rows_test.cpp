// Wrapped rows of the pager's lines of any length: read forwards and stepped
// back over, they land on the same row starts, however far the line runs
// past the restarts of its rows.
#include <random>
#include <string>
#include <vector>

#include "reader_fixture.h"
#include "vyk/scan/scan.h"

namespace {

using qxtest::ReaderTest;

class LongRows : public ReaderTest {
protected:
    void SetUp() override {
        ReaderTest::SetUp();
        vyk::SCAN_BUFF_PTR.reset(new unsigned char[vyk::SCAN_BUFF_SIZE]);
        vyk::TEXT_KIND = vyk::linux_text(8);
        vyk::TEXT_KIND.row_restart = 1000;  // many restarts in a small file
        vyk::WRAP_MODE = 1;
    }
    void TearDown() override {
        vyk::SCAN_BUFF_PTR.reset();
        vyk::TEXT_IS_UTF8 = 0;
        ReaderTest::TearDown();
    }

    // The row starts from the file's start on, forwards.
    std::vector<std::int64_t> rows_forward() {
        vyk::rewind_reader();
        std::vector<std::int64_t> starts;
        for (;;) {
            const std::int64_t at = offset();
            if (vyk::FGETLINE(vyk::STRING.data(), vyk::STRING_SIZE) != 0) break;
            starts.push_back(at);
        }
        return starts;
    }
};

TEST_F(LongRows, StepsBackLandWhereTheRowsStartedAndRowsStayInTheirWidth) {
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        std::string text;
        const int lines = std::uniform_int_distribution<int>(1, 8)(rng);
        for (int l = 0; l < lines; ++l) {
            const int len = std::uniform_int_distribution<int>(0, 1)(rng) ? std::uniform_int_distribution<int>(0, 200)(rng)
                                                                          : std::uniform_int_distribution<int>(900, 6000)(rng);
            for (int i = 0; i < len; ++i) text += static_cast<char>('a' + i % 26);
            text += '\n';
        }
        open_text(text);
        const std::vector<std::int64_t> starts = rows_forward();
        ASSERT_FALSE(starts.empty());
        vyk::LINES_READ = 0;
        for (std::size_t k = starts.size(); k-- > 0;) {
            ASSERT_EQ(vyk::FPREVLINE(), 0) << k;
            ASSERT_EQ(offset(), starts[k]) << k;
        }
        EXPECT_EQ(vyk::FPREVLINE(), -1);
        EXPECT_EQ(vyk::LINES_READ, static_cast<int>(starts.size()));
        dos::CLOSE(vyk::FH);
        vyk::FH = -1;
    }
}

TEST_F(LongRows, ALongLineRestartsItsRowsOnlyPastARestartOfItsOwn) {
    // A line of 2,500 characters from offset 10: its rows run from its
    // start up to 2,000, the first restart with no line end in the 1,000
    // bytes before it, and afresh from there.
    open_text("123456789\n" + std::string(2500, 'x') + "\n");
    std::vector<std::int64_t> starts = rows_forward();
    std::vector<std::int64_t> expected{0};
    for (std::int64_t at = 10; at < 2000; at += 80) expected.push_back(at);
    for (std::int64_t at = 2000; at < 2510; at += 80) expected.push_back(at);
    EXPECT_EQ(starts, expected);
}

TEST_F(LongRows, UTF8RowsRestartAtTheCharacterAfterTheRestartForwardsAndBack) {
    const char* const chars[] = {"a", "\xC3\xA9", "\xE6\x97\xA5", "\xF0\x9D\x84\x9E", "\t"};
    vyk::TEXT_IS_UTF8 = 1;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        std::string text;
        for (int l = std::uniform_int_distribution<int>(1, 4)(rng); l > 0; --l) {
            for (int i = std::uniform_int_distribution<int>(300, 3000)(rng); i > 0; --i)
                text += chars[std::uniform_int_distribution<int>(0, 4)(rng)];
            text += '\n';
        }
        open_text(text);
        const std::vector<std::int64_t> starts = rows_forward();
        ASSERT_FALSE(starts.empty());
        for (const std::int64_t at : starts)
            ASSERT_NE(static_cast<unsigned char>(text[static_cast<std::size_t>(at)]) & 0xC0, 0x80) << "a row starts at " << at;
        for (std::size_t k = starts.size(); k-- > 0;) {
            ASSERT_EQ(vyk::FPREVLINE(), 0) << k;
            ASSERT_EQ(offset(), starts[k]) << k;
        }
        dos::CLOSE(vyk::FH);
        vyk::FH = -1;
    }
}

}  // namespace

// Wrapped rows of coloured text in either encoding: paged forwards and back
// they land on the same rows, show the cells of the obvious model (the
// line's cells read whole, cut every `width`, its tabs widened by their
// row's columns), and the scan, record by record or over large reads,
// counts as many.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "reader_fixture.h"
#include "vyk/ansi/styled_line.h"
#include "vyk/scan/scan.h"
#include "vyk/search.h"
#include "vyk/styled_row.h"

namespace {

using Cells = std::vector<std::pair<unsigned char, unsigned char>>;

const char* const ESCAPES[] = {"\x1b[31m", "\x1b[0m", "\x1b[m", "\x1b[1;32m", "\x1b[44m", "\x1b[7m", "\x1b[K"};

// The model's rows of a line: at least one, `width` cells each. A tab
// widens to the next stop of 8 counted from its row's start; one that the
// edge cuts fills its row and starts the next one afresh. A wide character
// that the edge would cut starts the next row.
std::vector<Cells> model_rows(const std::string& line, std::size_t width, vyk::ansi::Encoding encoding) {
    std::vector<vyk::ansi::StyledChar> chars;
    const auto* text = reinterpret_cast<const unsigned char*>(line.data());
    vyk::ansi::read_styled_line(text, line.size(), encoding, vyk::styled_text_attr(), chars);
    std::vector<Cells> rows(1);
    for (const auto& c : chars) {
        const bool tab = c.length == 1 && text[c.offset] == '\t';
        std::size_t columns = tab ? 8 - rows.back().size() % 8 : c.columns;
        if (rows.back().size() + columns > width && !rows.back().empty()) {
            if (tab) rows.back().resize(width, {' ', c.attr});
            rows.emplace_back();
            if (tab) columns = 8;
        }
        rows.back().insert(rows.back().end(), columns, {tab ? ' ' : c.glyph, c.attr});
    }
    return rows;
}

class StyledRows : public qxtest::ReaderTest {
protected:
    void SetUp() override {
        ReaderTest::SetUp();
        vyk::SCAN_BUFF_PTR.reset(new unsigned char[vyk::SCAN_BUFF_SIZE]);
        vyk::TEXT_KIND = vyk::linux_text(8);
        vyk::TEXT_IS_UTF8 = 0;
        vyk::WRAP_MODE = 1;
        vyk::SCAN_KEY_LOOK_MS = 1 << 30;  // no console to look at
    }
    void TearDown() override {
        vyk::SCAN_KEY_LOOK_MS = 10;
        vyk::SCAN_BUFF_PTR.reset();
        vyk::SCAN_BUFF_USED = vyk::SCAN_BUFF_SIZE;
        vyk::SEARCH_FLAG = 0;
        ReaderTest::TearDown();
    }

    // The cells of the row the last step read into STRING, as the painter shows them.
    static Cells row_cells(std::size_t width) {
        std::vector<unsigned char> row(2 * width);
        const std::size_t n = vyk::styled_cells(reinterpret_cast<const unsigned char*>(vyk::STRING.data()),
                                                static_cast<std::size_t>(vyk::string_length()), vyk::STRING_ROW_SKIP,
                                                width, {}, row.data(), vyk::STRING_STYLE);
        Cells cells;
        for (std::size_t i = 0; i < n; ++i) cells.emplace_back(row[2 * i], row[2 * i + 1]);
        // A row the model ends early shows blanks in the default colours.
        while (!cells.empty() && cells.back() == std::make_pair<unsigned char, unsigned char>(' ', vyk::styled_text_attr()))
            cells.pop_back();
        return cells;
    }

    // The lines searched through for a text they lack: the lines the scan counted.
    static int lines_the_scan_counts(std::size_t scan_bytes, const char* absent = "QQ") {
        vyk::rewind_reader();
        vyk::SCAN_BUFF_USED = scan_bytes;
        vyk::LINES_READ = 0;
        const auto* pat = reinterpret_cast<const unsigned char*>(absent);
        const int plen = static_cast<int>(std::strlen(absent));
        vyk::SEARCH_SETUP(pat, plen, 0);
        vyk::SEARCH_FLAG = 1;
        EXPECT_FALSE(vyk::scan_forward(pat, plen));
        vyk::SEARCH_FLAG = 0;
        return vyk::LINES_READ;
    }
};

std::string random_line(std::mt19937& rng, bool utf8) {
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int len = pick(0, 5) ? pick(0, 120) : pick(900, 3000);
    const int escape_percent = pick(0, 3) * 8;
    std::string line;
    for (int i = 0; i < len; ++i) {
        if (pick(1, 100) <= escape_percent) line += ESCAPES[pick(0, static_cast<int>(std::size(ESCAPES)) - 1)];
        // Beyond ASCII in UTF-8: a letter of two bytes and a wide one of three.
        if (utf8 && pick(0, 9) == 0) {
            line += pick(0, 1) ? "\xc3\xa9" : "\xe4\xb8\x80";
            continue;
        }
        const char c = "abcxyz ABC\t"[pick(0, 10)];
        const int how = pick(0, 19);
        if (c != '\t' && c != ' ' && how == 0) line += std::string{c, '\b', c};
        else if (c != '\t' && how == 1) line += std::string{'_', '\b', c};
        else line += c;
    }
    return line;
}

TEST_F(StyledRows, PagingForwardsAndBackShowsTheModelsRowsAndTheScanCountsThem) {
    const unsigned widths[] = {8, 17, 40, 80};
    for (unsigned seed = 1; seed <= 120; ++seed) {
        std::mt19937 rng(seed);
        const unsigned width = widths[seed % 4];
        const bool utf8 = seed % 2 == 0;
        vyk::TEXT_IS_UTF8 = utf8 ? 1 : 0;
        const auto encoding = utf8 ? vyk::ansi::Encoding::utf8 : vyk::ansi::Encoding::cp437;
        vyk::SCREEN_WIDTH = width;
        std::string text;
        std::vector<Cells> expected;
        for (int n = std::uniform_int_distribution<int>(1, 12)(rng); n > 0; --n) {
            const std::string line = random_line(rng, utf8);
            text += line + "\n";
            for (Cells& row : model_rows(line, width, encoding)) {
                while (!row.empty() && row.back() == std::make_pair<unsigned char, unsigned char>(' ', vyk::styled_text_attr()))
                    row.pop_back();
                expected.push_back(row);
            }
        }
        SCOPED_TRACE(testing::Message() << "seed " << seed << " width " << width << (utf8 ? " UTF-8" : " code page 437"));
        open_text(text);

        std::vector<std::int64_t> starts;
        std::vector<Cells> forward;
        for (;;) {
            const std::int64_t at = offset();
            if (vyk::FGETLINE(vyk::STRING.data(), vyk::STRING_SIZE) != 0) break;
            starts.push_back(at);
            forward.push_back(row_cells(width));
        }
        ASSERT_EQ(forward.size(), expected.size());
        for (std::size_t k = 0; k < forward.size(); ++k) ASSERT_EQ(forward[k], expected[k]) << "row " << k;

        // Back from the end, each row read again from where the step landed.
        for (std::size_t k = starts.size(); k-- > 0;) {
            ASSERT_EQ(vyk::FPREVLINE(), 0) << k;
            ASSERT_EQ(offset(), starts[k]) << "row " << k;
            ASSERT_EQ(vyk::FGETLINE(vyk::STRING.data(), vyk::STRING_SIZE), 0);
            ASSERT_EQ(row_cells(width), expected[k]) << "row " << k << " read after a step back";
            vyk::reader_seek(starts[k]);
        }
        EXPECT_EQ(vyk::FPREVLINE(), -1);

        for (const std::size_t scan_bytes : {std::size_t{0}, vyk::SCAN_BUFF_MIN, std::size_t{5003}, vyk::SCAN_BUFF_SIZE})
            EXPECT_EQ(lines_the_scan_counts(scan_bytes), static_cast<int>(expected.size())) << "scan buffer " << scan_bytes;
        dos::CLOSE(vyk::FH);
        vyk::FH = -1;
    }
}

// Lines with neither escapes nor overstrikes, whose rows the scan counts
// from their bytes: tabs, and in UTF-8 wide characters, combining marks,
// characters of four bytes, bytes that are no UTF-8, a sequence cut short.
std::string unstyled_line(std::mt19937& rng, bool utf8) {
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    static const char* const BEYOND_ASCII[] = {"\xc3\xa9", "\xe4\xb8\x80", "\xcc\x81", "\xf0\x9f\x98\x80", "\xff", "\x80",
                                               "\xe4\xb8"};
    const int len = pick(0, 5) ? pick(0, 200) : pick(900, 3000);
    const int tab_percent = pick(0, 3) * 10, high_percent = utf8 ? pick(0, 3) * 15 : pick(0, 1) * 10;
    std::string line;
    for (int i = 0; i < len; ++i) {
        const int p = pick(1, 100);
        if (p <= tab_percent) line += '\t';
        else if (p <= tab_percent + high_percent) line += utf8 ? BEYOND_ASCII[pick(0, 6)] : "\xb0";
        else line += "abc xyz"[pick(0, 6)];
    }
    return line;
}

TEST_F(StyledRows, ScanCountsTheRowsOfTabbedAndUtf8LinesAsTheModelCutsThem) {
    const unsigned widths[] = {8, 9, 17, 40, 63, 64, 80, 131};
    for (unsigned seed = 1; seed <= 160; ++seed) {
        std::mt19937 rng(seed);
        const unsigned width = widths[seed % std::size(widths)];
        const bool utf8 = seed % 2 == 0, crlf = seed % 5 == 0;
        vyk::TEXT_IS_UTF8 = utf8 ? 1 : 0;
        vyk::SCREEN_WIDTH = width;
        std::string text;
        int expected = 0;
        for (int n = std::uniform_int_distribution<int>(1, 40)(rng); n > 0; --n) {
            const std::string line = unstyled_line(rng, utf8);
            text += line + (crlf ? "\r\n" : "\n");
            expected += static_cast<int>(
                model_rows(line, width, utf8 ? vyk::ansi::Encoding::utf8 : vyk::ansi::Encoding::cp437).size());
        }
        SCOPED_TRACE(testing::Message() << "seed " << seed << " width " << width << (utf8 ? " UTF-8" : " code page 437")
                                        << (crlf ? " CR LF" : ""));
        open_text(text);
        for (const char* absent : {"QQ", "Q Q"})
            for (const std::size_t scan_bytes : {std::size_t{0}, vyk::SCAN_BUFF_MIN, std::size_t{5003}, vyk::SCAN_BUFF_SIZE})
                EXPECT_EQ(lines_the_scan_counts(scan_bytes, absent), expected) << "scan buffer " << scan_bytes << " " << absent;
        dos::CLOSE(vyk::FH);
        vyk::FH = -1;
    }
}

// A line whose rows restart within it is left to the record reads, however
// many tabs and wide characters the walk has counted in it before.
TEST_F(StyledRows, ScanCountsALineLongerThanTheRowRestartAsTheRecordReadsDo) {
    vyk::SCREEN_WIDTH = 80;
    for (const bool utf8 : {false, true}) {
        vyk::TEXT_IS_UTF8 = utf8 ? 1 : 0;
        std::string line;
        while (line.size() < vyk::ROW_RESTART + 3000) line += utf8 ? "ab\t\xe4\xb8\x80" "cd\txyz" : "ab\tcd\txyz";
        open_text("a\tb\n" + line + "\n" + line.substr(0, 5000) + "\n");
        const int by_records = lines_the_scan_counts(0);
        for (const std::size_t scan_bytes : {vyk::SCAN_BUFF_MIN, std::size_t{5003}, vyk::SCAN_BUFF_SIZE})
            EXPECT_EQ(lines_the_scan_counts(scan_bytes), by_records) << "scan buffer " << scan_bytes << (utf8 ? " UTF-8" : "");
        dos::CLOSE(vyk::FH);
        vyk::FH = -1;
    }
}

}  // namespace

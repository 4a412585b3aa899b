// Wrapped rows of coloured code page 437 text: paged forwards and back they
// land on the same rows, show the cells of the obvious model (the line's
// tabs widened by shown columns, its cells read whole, cut every `width`),
// and the scan, record by record or over large reads, counts as many.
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

// The line with its tabs widened to the next stop of 8 shown columns, the
// escapes and overstrikes (all of c BS c or _ BS c here) kept as they are.
std::string tabs_widened(const std::string& line) {
    std::string out;
    std::size_t column = 0;
    for (std::size_t i = 0; i < line.size();) {
        if (line[i] == '\x1b') {
            const std::size_t end = line.find_first_of("mK", i);  // every escape here ends so
            out += line.substr(i, end + 1 - i);
            i = end + 1;
        } else if (i + 2 < line.size() && line[i + 1] == '\b') {
            out += line.substr(i, 3);
            i += 3;
            ++column;
        } else if (line[i] == '\t') {
            const std::size_t spaces = 8 - column % 8;
            out += std::string(spaces, ' ');
            column += spaces;
            ++i;
        } else {
            out += line[i++];
            ++column;
        }
    }
    return out;
}

// The model's rows of a line: at least one, `width` cells each.
std::vector<Cells> model_rows(const std::string& line, std::size_t width) {
    const std::string widened = tabs_widened(line);
    std::vector<vyk::ansi::StyledChar> chars;
    vyk::ansi::read_styled_line(reinterpret_cast<const unsigned char*>(widened.data()), widened.size(),
                                vyk::ansi::Encoding::cp437, vyk::styled_text_attr(), chars);
    std::vector<Cells> rows(1);
    for (const auto& c : chars) {
        if (rows.back().size() == width) rows.emplace_back();
        rows.back().emplace_back(c.glyph, c.attr);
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
    static int lines_the_scan_counts(std::size_t scan_bytes) {
        vyk::rewind_reader();
        vyk::SCAN_BUFF_USED = scan_bytes;
        vyk::LINES_READ = 0;
        const auto* pat = reinterpret_cast<const unsigned char*>("QQ");
        vyk::SEARCH_SETUP(pat, 2, 0);
        vyk::SEARCH_FLAG = 1;
        EXPECT_FALSE(vyk::scan_forward(pat, 2));
        vyk::SEARCH_FLAG = 0;
        return vyk::LINES_READ;
    }
};

std::string random_line(std::mt19937& rng) {
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int len = pick(0, 5) ? pick(0, 120) : pick(900, 3000);
    const int escape_percent = pick(0, 3) * 8;
    std::string line;
    for (int i = 0; i < len; ++i) {
        if (pick(1, 100) <= escape_percent) line += ESCAPES[pick(0, static_cast<int>(std::size(ESCAPES)) - 1)];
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
    for (unsigned seed = 1; seed <= 60; ++seed) {
        std::mt19937 rng(seed);
        const unsigned width = widths[seed % 4];
        vyk::SCREEN_WIDTH = width;
        std::string text;
        std::vector<Cells> expected;
        for (int n = std::uniform_int_distribution<int>(1, 12)(rng); n > 0; --n) {
            const std::string line = random_line(rng);
            text += line + "\n";
            for (Cells& row : model_rows(line, width)) {
                while (!row.empty() && row.back() == std::make_pair<unsigned char, unsigned char>(' ', vyk::styled_text_attr()))
                    row.pop_back();
                expected.push_back(row);
            }
        }
        SCOPED_TRACE(testing::Message() << "seed " << seed << " width " << width);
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

}  // namespace

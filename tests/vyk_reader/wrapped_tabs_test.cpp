// Tabs in wrapped rows as the peer pager shows them (found by trying it in
// tmux): a tab's stop counts from its row's start, a tab ending right at
// the edge stays in its row, and one that the edge cuts fills its row and
// starts the next one afresh, in both encodings, paged forwards and back.
#include <string>
#include <vector>

#include "reader_fixture.h"
#include "vyk/scan/scan.h"
#include "vyk/styled_row.h"

namespace {

struct TabCase {
    const char* name;
    unsigned width;
    bool utf8;
    std::string line;
    std::vector<std::string> rows;  // glyphs beyond ASCII as '#', trailing blanks left off
    // Every cell on a red background: a cut tab's blanks fill its row in its colours.
    bool red = false;
};

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}
std::string xs(int n) { return repeat("x", n); }

const TabCase CASES[] = {
    {"tab_cut_by_the_edge_starts_the_next_row", 20, false, xs(17) + "\tyz", {xs(17), "        yz"}},
    {"tab_ending_at_the_edge_stays", 24, false, xs(19) + "\tyz", {xs(19), "yz"}},
    {"tab_ending_at_the_edge_of_80", 80, false, xs(72) + "\tyz", {xs(72), "yz"}},
    {"tab_after_the_last_column", 20, false, xs(20) + "\tyz", {xs(20), "        yz"}},
    {"tab_after_the_last_column_fits_at_24", 24, false, xs(20) + "\tyz", {xs(20), "yz"}},
    {"stops_count_from_the_row", 20, false, xs(23) + "cd\tecahgaede", {xs(20), "xxxcd   ecahgaede"}},
    {"stops_count_from_the_row_at_61", 61, false, std::string(61, 'y') + "cd\tecahgaede",
     {std::string(61, 'y'), "cd      ecahgaede"}},
    {"second_tab_cut", 20, false, xs(15) + "\t\tyz", {xs(15), "        yz"}},
    {"many_tabs", 20, false, "ab\tcd\tef\tgh\tij\tkl\tmn", {"ab      cd      ef", "        gh      ij", "        kl      mn"}},
    {"many_tabs_at_24", 24, false, "ab\tcd\tef\tgh\tij\tkl\tmn", {"ab      cd      ef", "gh      ij      kl", "mn"}},
    {"coloured_tab_cut", 20, false, xs(17) + "\x1b[31m\tyz\x1b[m", {xs(17), "        yz"}},
    {"coloured_tab_fills_its_row", 20, false, "\x1b[41mab\tcd" + xs(9) + "\tyz\x1b[m", {"ab      cd" + xs(9), "        yz"},
     true},
    {"utf8_stops_by_columns", 20, true, repeat("\xc3\xa9", 17) + "\tyz", {repeat("#", 17), "        yz"}},
    {"utf8_wide_character_then_tab", 20, true, xs(19) + "\xe4\xb8\x80\tyz", {xs(19), "##      yz"}},
    {"utf8_row_stops", 20, true, xs(23) + "c\xc3\xa9\tecahgaede", {xs(20), "xxxc#   ecahgaede"}},
};

class WrappedTabs : public qxtest::ReaderTest, public testing::WithParamInterface<TabCase> {
protected:
    void SetUp() override {
        ReaderTest::SetUp();
        vyk::SCAN_BUFF_PTR.reset(new unsigned char[vyk::SCAN_BUFF_SIZE]);
        vyk::TEXT_KIND = vyk::linux_text(8);
        vyk::TEXT_IS_UTF8 = GetParam().utf8 ? 1 : 0;
        vyk::WRAP_MODE = 1;
        vyk::SCREEN_WIDTH = GetParam().width;
    }
    void TearDown() override {
        vyk::SCAN_BUFF_PTR.reset();
        vyk::TEXT_IS_UTF8 = 0;
        vyk::SCREEN_WIDTH = 80;
        ReaderTest::TearDown();
    }

    // The row in STRING as the painter shows it, and its attributes.
    static std::string shown_row(std::vector<unsigned char>* attrs = nullptr) {
        const unsigned width = GetParam().width;
        std::vector<unsigned char> row(2 * width);
        const std::size_t n = vyk::styled_cells(reinterpret_cast<const unsigned char*>(vyk::STRING.data()),
                                                static_cast<std::size_t>(vyk::string_length()), vyk::STRING_ROW_SKIP,
                                                width, {}, row.data(), vyk::STRING_STYLE);
        std::string text;
        for (std::size_t i = 0; i < n; ++i) {
            text += row[2 * i] >= 0x80 ? '#' : static_cast<char>(row[2 * i]);
            if (attrs != nullptr) attrs->push_back(row[2 * i + 1]);
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }
};

TEST_P(WrappedTabs, RowsShowAsThePeerShowsThemForwardsBackAndCounted) {
    const TabCase& c = GetParam();
    open_text(c.line + "\n" + c.line + "\n");
    std::vector<std::string> forward;
    std::vector<std::int64_t> starts;
    for (;;) {
        const std::int64_t at = offset();
        if (vyk::FGETLINE(vyk::STRING.data(), vyk::STRING_SIZE) != 0) break;
        starts.push_back(at);
        std::vector<unsigned char> attrs;
        forward.push_back(shown_row(&attrs));
        if (c.red) {
            const std::size_t filled = forward.back().size() == c.rows.back().size() ? attrs.size() : c.width;
            EXPECT_EQ(attrs, std::vector<unsigned char>(filled, 0x47)) << "row " << forward.size() - 1;
        }
    }
    std::vector<std::string> twice = c.rows;
    twice.insert(twice.end(), c.rows.begin(), c.rows.end());
    ASSERT_EQ(forward, twice);

    for (std::size_t k = starts.size(); k-- > 0;) {
        ASSERT_EQ(vyk::FPREVLINE(), 0);
        ASSERT_EQ(offset(), starts[k]) << "row " << k;
        ASSERT_EQ(vyk::FGETLINE(vyk::STRING.data(), vyk::STRING_SIZE), 0);
        EXPECT_EQ(shown_row(), twice[k]) << "row " << k << " after a step back";
        vyk::reader_seek(starts[k]);
    }

    // A record read counts the rows the steps find.
    vyk::rewind_reader();
    vyk::LINES_READ = 0;
    ASSERT_EQ(vyk::FGETRECORD(vyk::STRING.data(), vyk::STRING_SIZE), 0);
    EXPECT_EQ(vyk::LINES_READ, static_cast<int>(c.rows.size()));
}

INSTANTIATE_TEST_SUITE_P(Peer, WrappedTabs, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<TabCase>& info) { return std::string(info.param.name); });

}  // namespace

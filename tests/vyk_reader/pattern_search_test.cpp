// The pager's search by expression: forwards through the scan with the
// literal the expression requires, backwards record by record, each over
// short and long lines, as the expression matcher judges each line whole.
#include <string>
#include <vector>

#include "line_search_fixture.h"
#include "vyk/find.h"
#include "vyk/shown_search.h"

namespace {

struct Case {
    const char* expr;
    bool icase;
    std::vector<std::string> lines;
    int first;  // the first line that matches, -1 for none
};

class PatternSearch : public qxtest::LineSearchTest {
protected:
    void TearDown() override {
        vyk::SEARCH_ARG.fill(0);
        vyk::TEXT_IS_UTF8 = 0;
        vyk::SEARCH_PATTERN = nullptr;
        qxtest::LineSearchTest::TearDown();
    }

    void prepare(const std::string& lines_text, const char* expr, bool icase) {
        open_text(lines_text);
        std::snprintf(vyk::SEARCH_ARG.data(), vyk::SEARCH_ARG.size(), "%s", expr);
        vyk::IGNORE_CASE = icase;
        vyk::PAGER_MATCHER.prepare();
        vyk::SEARCH_FLAG = 1;
    }

    // The offset behind the first matching line forwards, -1 for none.
    std::int64_t forward(std::size_t scan_bytes) {
        vyk::SCAN_BUFF_USED = scan_bytes;
        return vyk::PAGER_MATCHER.scan_forward() ? offset() : -1;
    }

    // Which records hold a match, read one by one as the backward search reads them.
    std::vector<int> record_verdicts() {
        std::vector<int> out;
        for (int r; (r = vyk::PAGER_MATCHER.next_record_holds()) != -1;) out.push_back(r);
        return out;
    }

    void check(const Case& c) {
        std::string text;
        std::vector<std::int64_t> ends;
        std::vector<int> expected(c.lines.size(), 0);
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            text += c.lines[i] + "\n";
            ends.push_back(static_cast<std::int64_t>(text.size()));
        }
        for (const std::size_t scan_bytes : {std::size_t{0}, vyk::SCAN_BUFF_SIZE}) {
            SCOPED_TRACE(testing::Message() << c.expr << " scan buffer " << scan_bytes);
            prepare(text, c.expr, c.icase);
            EXPECT_EQ(forward(scan_bytes), c.first < 0 ? -1 : ends[static_cast<std::size_t>(c.first)]);
        }
        prepare(text, c.expr, c.icase);
        const std::vector<int> verdicts = record_verdicts();
        ASSERT_EQ(verdicts.size(), c.lines.size()) << c.expr;
        const auto first = std::find(verdicts.begin(), verdicts.end(), 1);
        EXPECT_EQ(first == verdicts.end() ? -1 : first - verdicts.begin(), c.first) << c.expr;
    }
};

TEST_F(PatternSearch, FirstMatchingLineBothWays) {
    vyk::TEXT_KIND = vyk::linux_text(8);
    const Case cases[] = {
        // Lines with the literal but no match are passed over.
        {"q.-menu", false, {"menu", "a-menu", "q-menu", "qx-menu here"}, 3},
        {"error: .*timeout", false, {"timeout", "error: none", "error: timeout no", "timeout error: "}, 2},
        {"Error: .*timeout", true, {"timeout", "ERROR: late TIMEOUT"}, 1},
        {"Error: .*timeout", false, {"ERROR: late TIMEOUT"}, -1},
        // No literal: every line goes to the matcher.
        {"^[0-9]+$", false, {"a1", "12 ", "", "0042"}, 3},
        {"x|y", false, {"abc", "zzy"}, 1},
        // Not an expression: the text itself.
        {"a(b", false, {"ab", "xa(bx"}, 1},
        {"[z", false, {"z", "[z]"}, 1},
        // Tabs match as the spaces they show as.
        {"a {4}b", false, {"a\tb", "xx a\tb"}, 1},
    };
    for (const Case& c : cases) check(c);
}

TEST_F(PatternSearch, Utf8TextMatchesCharactersAndPassesInvalidBytes) {
    vyk::TEXT_KIND = vyk::linux_text(8);
    vyk::TEXT_IS_UTF8 = 1;
    // Typed in code page 437: 0x82 is e-acute, 0x90 its capital.
    const Case cases[] = {
        {"caf.$", false, {"cafe!", "caf\xc3\xa9"}, 1},
        {"q.-menu", false, {"\xff q\xff-menu", "\xff\xfe q\xc3\xa9-menu \xc0"}, 1},
        {"\x82t\x82", true, {"ete", "\xc3\x89T\xc3\x89 \xff"}, 1},
    };
    for (const Case& c : cases) check(c);
}

TEST_F(PatternSearch, LinesLongerThanAWindow) {
    vyk::TEXT_KIND = vyk::linux_text(8);
    const std::string long_a(200000, 'a');
    const Case cases[] = {
        // The match far into the line, and across a window's edge.
        {"b.*c", false, {long_a, long_a + "b" + std::string(3000, 'x') + "c"}, 1},
        {"x[0-9]{4}y", false, {std::string(65533, 'a') + "x1234y" + long_a}, 0},
        // A window that does not start or end the line anchors nothing.
        {"^b", false, {"a" + std::string(200000, 'b')}, -1},
        {"a$", false, {std::string(200000, 'a') + "b"}, -1},
        {"^a.*b$", false, {std::string(200000, 'a') + "b"}, -1},
    };
    for (const Case& c : cases) check(c);
}

// Every matching line both ways, as n and N reach them in turn, against the
// lines listed; the scan buffer's reads cut the text anywhere.
class PatternSearchAllLines : public PatternSearch {
protected:
    struct Lines {
        const char* expr;
        std::vector<std::string> lines;
        std::vector<int> matching;
    };

    void check_all(const Lines& c) {
        std::string text;
        std::vector<std::int64_t> starts;
        for (const std::string& line : c.lines) {
            starts.push_back(static_cast<std::int64_t>(text.size()));
            text += line + "\n";
        }
        const auto line_at = [&](std::int64_t at) {
            return static_cast<int>(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()) - 1;
        };
        for (const std::size_t scan_bytes : {std::size_t{0}, vyk::SCAN_BUFF_MIN, std::size_t{1500}, vyk::SCAN_BUFF_SIZE}) {
            SCOPED_TRACE(testing::Message() << c.expr << " scan buffer " << scan_bytes);
            prepare(text, c.expr, false);
            vyk::SCAN_BUFF_USED = scan_bytes;
            std::vector<int> forward;
            while (vyk::PAGER_MATCHER.scan_forward()) forward.push_back(line_at(offset() - 1));
            EXPECT_EQ(forward, c.matching);
            vyk::reader_seek(static_cast<std::int64_t>(text.size()));
            std::vector<int> backward;
            for (;;) {
                vyk::PAGER_MATCHER.pass_back();
                if (vyk::FPREVRECORD() == -1) break;
                const std::int64_t start = offset();
                if (vyk::PAGER_MATCHER.next_record_holds() == 1) backward.insert(backward.begin(), line_at(start));
                vyk::reader_seek(start);
                vyk::EOF_FLAG = 0;
            }
            EXPECT_EQ(backward, c.matching);
        }
    }
};

TEST_F(PatternSearchAllLines, ExpressionsWithoutALiteralOverManyLinesAtOnce) {
    const Lines cases[] = {
        {"[0-9]{3}-[a-z]+", {"12-ab", "x 123-abc", "", "123-", "a987-z"}, {1, 4}},
        // Matches that run on past a line end hold for no line alone.
        {"o\\s+b", {"foo", "bar", "o   b"}, {2}},
        {"[^x]+y", {"aaa", "y", "xy", "xx", "zy"}, {4}},
        {"^$", {"a", "", "b", ""}, {1, 3}},
        {"^b|c$", {"ab", "cb", "ac", "b"}, {2, 3}},
        // A CR before the line feed is no part of the line.
        {"^[a-z]+$", {"123\r", "abc\r", "ab1\r", "de"}, {1, 3}},
        {"(x|z) {3,}y", {"x y", "x\ty", "z    y"}, {1, 2}},
        // Escapes that style a line are matched as it shows.
        {"^(a|z)b$", {"ab\x1b[0mc", "\x1b[31ma\x1b[0mb"}, {1}},
        // What looks past its line, or forbids backtracking, matches each line alone.
        {"(?<!\\s)b", {"a", "b", " b"}, {1}},
        {"(a|z)(?!\\s)", {"a", "a b", "z"}, {0, 2}},
        {"a\\s*+$", {"a", "", "b"}, {0}},
        {"(a|z)\\z", {"a", "ab"}, {0}},
        // A required literal goes through the fast scan forwards, the blocks backwards.
        {"q.-menu", {"menu", "qx-menu", "q-menu", "q1-menu"}, {1, 3}},
    };
    for (const Lines& c : cases) check_all(c);
}

TEST_F(PatternSearchAllLines, MatchesWhereverTheReadsCutTheLines) {
    // Lines across the edges of the scan buffer's reads, a match last in one.
    for (int pad = 1010; pad < 1030; ++pad) {
        check_all({"(1|7)[0-9]{2}-[a-z]+", {std::string(static_cast<std::size_t>(pad), 'x'), "a 123-bc", "99-z"}, {1}});
        check_all({"^(b|c)+$", {std::string(static_cast<std::size_t>(pad) / 2, 'x'), std::string(static_cast<std::size_t>(pad) / 2, 'b'), "bc", "a"}, {1, 2}});
    }
}

TEST_F(PatternSearch, HighlightsEachMatchOfTheExpression) {
    vyk::TEXT_KIND = vyk::linux_text(8);
    prepare("x\n", "q.-menu|o+", false);
    const std::string line = "a qx-menu foo q-menu q1-menu";
    std::vector<vyk::TextSpan> spans;
    vyk::search_matches(reinterpret_cast<const unsigned char*>(line.data()), line.size(), spans);
    std::vector<std::pair<std::size_t, std::size_t>> got;
    for (const auto& s : spans) got.emplace_back(s.begin, s.end);
    EXPECT_EQ(got, (std::vector<std::pair<std::size_t, std::size_t>>{{2, 9}, {11, 13}, {21, 28}}));
}

}  // namespace

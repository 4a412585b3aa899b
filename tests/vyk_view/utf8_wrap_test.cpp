// Wrapped UTF-8 text: rows of 80 display columns, never a character split,
// the same rows stepped over forwards and backwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer_fixture.h"
#include "vyk/state.h"

namespace {

std::string times(int n, const std::string& s) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

struct WrapCase {
    const char* what;
    std::string line;               // without its line end
    std::vector<std::string> rows;  // as the screen shows them
};

class Utf8Wrapping : public vyktest::ViewerTest {
protected:
    void TearDown() override {
        vyk::NAMED_FILES.clear();
        ViewerTest::TearDown();
    }

    // The window after keys, from the file's start with wrapping off.
    std::vector<std::string> screen_after(const std::string& name, vyk::TextEncoding encoding,
                                          const std::string& keys) {
        vyk::WRAP_MODE = 0;
        vyk::NAMED_FILES.clear();
        vyk::NamedFile file;
        file.path = name;
        file.shown = name;
        file.encoding = encoding;
        vyk::NAMED_FILES.push_back(file);
        view(name, keys);
        return window_rows();
    }
};

// For rows of UTF-8 text, an ASCII line that the code page 437 viewer wraps
// into as many rows: row k all letter 'A' + k, full but the last.
std::string twin_line(std::size_t rows) {
    std::string line;
    for (std::size_t k = 0; k < rows; ++k) line += std::string(k + 1 < rows ? 80 : 10, static_cast<char>('A' + k));
    return line;
}

TEST_F(Utf8Wrapping, RowsCountDisplayColumnsAndMoveAsTheOtherFilesRowsDo) {
    const std::string box = "\xE2\x96\xA0";  // the replacement glyph, as the screen record reads
    const std::vector<WrapCase> cases = {
        {"ASCII only", std::string(200, 'a'), {std::string(80, 'a'), std::string(80, 'a'), std::string(40, 'a')}},
        {"2-byte letters", times(100, "\xC3\xA9"), {times(80, "\xC3\xA9"), times(20, "\xC3\xA9")}},
        // 1 + 39 * 2 columns: the 40th would start in column 80 and take 81.
        {"CJK straddling column 80", "x" + times(50, "\xE6\x97\xA5"), {"x" + times(78, box), times(22, box)}},
        {"combining marks", times(90, "e\xCC\x81"), {std::string(80, 'e'), std::string(10, 'e')}},
        // A lead byte cut short and lone continuation bytes: one column each.
        {"invalid bytes", "\xC3(" + times(98, "\x80"), {"\xE2\x94\x9C(" + times(78, "\xC3\x87"), times(20, "\xC3\x87")}},
    };
    const std::vector<std::string> key_runs = {
        "w",      "w Down",      "w Down Down Down Up Up Up", "w PgDn",   "w PgDn PgUp", "w PgDn PgDn PgUp",
        "w End",  "w End PgUp",  "w End Up Up Up",            "w Home Down Down Down Up",  "w Home PgDn PgDn PgUp",
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.what);
        write_file("U.TXT", times(30, c.line + "\n"));
        write_file("T.TXT", times(30, twin_line(c.rows.size()) + "\n"));
        std::vector<std::string> first_rows;
        for (int i = 0; first_rows.size() < 23; ++i) first_rows.push_back(c.rows[static_cast<std::size_t>(i) % c.rows.size()]);
        EXPECT_EQ(screen_after("U.TXT", vyk::TextEncoding::utf8, "w"), first_rows);
        for (const std::string& keys : key_runs) {
            SCOPED_TRACE(keys);
            std::vector<std::string> want = screen_after("T.TXT", vyk::TextEncoding::cp437, keys);
            const std::string want_number = number_field();
            for (std::string& row : want)
                if (!row.empty()) row = c.rows[static_cast<std::size_t>(row[0] - 'A')];
            EXPECT_EQ(screen_after("U.TXT", vyk::TextEncoding::utf8, keys), want);
            EXPECT_EQ(number_field(), want_number);
        }
    }
}

}  // namespace

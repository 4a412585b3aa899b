#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "console/console.h"
#include "support/console_fixture.h"
#include "vyk/prompt.h"

namespace {

constexpr int FIELD_COLUMN = 7;

class Prompt : public qxtest::ConsoleTest {
protected:
    // Edits start_text in a 50-byte field at column 7 of row 25 on the keys;
    // returns the text.
    std::string edit(const std::string& start_text, const std::string& keys) {
        buff.fill('#');  // bytes behind the text must never show up in it
        std::memcpy(buff.data(), start_text.c_str(), start_text.size() + 1);
        script(keys);
        con::TEXTATTR(0x03);
        con::GOTOXY(FIELD_COLUMN, 25);
        EXPECT_EQ(vyk::KBDSTRING(buff.data(), 50), 0);
        return reinterpret_cast<const char*>(buff.data());
    }
    std::string field() { return row_text(25, FIELD_COLUMN, 49); }
    static std::string padded(const std::string& s) { return s + std::string(49 - s.size(), ' '); }

    std::array<unsigned char, 81> buff{};
};

struct Case {
    const char* keys;
    const char* result;
};

TEST_F(Prompt, EditingRules) {
    const Case cases[] = {
        {"\"new\" Enter", "new"},              // the first key typed replaces the old text
        {"Enter", "old"},                      // Enter keeps it
        {"End \"er\" Enter", "older"},         // End first: appended
        {"Right \"X\" Enter", "oXd"},          // Right first: overwritten from the cursor
        {"Ins \"ab\" Enter", "abold"},         // Insert first: inserted before it
        {"End Home \"z\" Enter", "z"},         // back at the first place: still replaces
        {"End Backspace \"D\" Enter", "olD"},  // Backspace only moves back
        {"Backspace Left \"q\" Enter", "q"},   // both ignored at the first place
        {"Del Enter", "ld"},                   // Del takes the character at the cursor
        {"End Del Enter", "old"},              // nothing to take at the end
        {"Right Right Right Right \"!\" Enter", "old!"},
        {"End Left Left Ins \"-\" Ins \"+\" Enter", "o-+d"},
        {"Up Down PgUp PgDn F1 Tab Enter", "old"},  // no effect
        {"\"a b \" Enter", "a b "},           // spaces are kept
        {"\"abc\" Esc", ""},
        {"Enter", "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(edit("old", c.keys), c.result);
    }
}

TEST_F(Prompt, FieldShowsTheTextAndFollowsTheEdits) {
    edit("old", "Enter");
    EXPECT_EQ(field(), padded("old"));
    EXPECT_EQ(attr_at(FIELD_COLUMN, 25), 0x03u);

    edit("old", "\"n\" Enter");
    EXPECT_EQ(field(), padded("n"));

    edit("hello", "Right Del Enter");
    EXPECT_EQ(field(), padded("hllo"));
    EXPECT_EQ(con::model().cur_x, FIELD_COLUMN + 1);

    edit("hello", "Ins Right \"X\" Enter");
    EXPECT_EQ(field(), padded("hXello"));
    EXPECT_EQ(con::model().cur_x, FIELD_COLUMN + 2);

    // Esc empties the text but leaves the field as it was drawn.
    edit("hello", "End \"!\" Esc");
    EXPECT_EQ(field(), padded("hello!"));
}

TEST_F(Prompt, FullFieldIgnoresMoreAndInsertPushesTheLastOut) {
    const std::string forty_nine(49, 'x');
    EXPECT_EQ(edit("", "\"" + forty_nine + "yz\" Enter"), forty_nine);
    EXPECT_EQ(con::model().cur_x, FIELD_COLUMN + 49);

    std::string digits;
    for (int i = 0; i < 49; ++i) digits += static_cast<char>('0' + i % 10);
    EXPECT_EQ(edit(digits, "Ins Right \"A\" Enter"), digits.substr(0, 1) + "A" + digits.substr(1, 47));
    EXPECT_EQ(field(), digits.substr(0, 1) + "A" + digits.substr(1, 47));
}

TEST_F(Prompt, CursorShapeGivenBack) {
    for (const char* keys : {"Enter", "Ins Enter", "Ins \"a\" Esc", "Ins Ins Enter"}) {
        SCOPED_TRACE(keys);
        con::model().cursor_shape = 0x0607;
        edit("old", keys);
        EXPECT_EQ(con::model().cursor_shape, 0x0607);
    }
}

TEST_F(Prompt, InsertModeShowsTheBlockCursor) {
    con::model().cursor_shape = 0x0607;
    script("Ins");
    std::memcpy(buff.data(), "old", 4);
    con::GOTOXY(FIELD_COLUMN, 25);
    EXPECT_THROW(vyk::KBDSTRING(buff.data(), 50), con::KeysExhausted);
    EXPECT_EQ(con::model().cursor_shape, 0x0007);
}

TEST_F(Prompt, MonochromeBlockCursor) {
    con::HeadlessBackend mono(true);
    con::attach(&mono, true);
    ASSERT_EQ(mono.add_script("Ins \"a\""), "");
    std::memcpy(buff.data(), "old", 4);
    con::GOTOXY(FIELD_COLUMN, 25);
    EXPECT_THROW(vyk::KBDSTRING(buff.data(), 50), con::KeysExhausted);
    EXPECT_EQ(con::model().cursor_shape, 0x000D);
    con::attach(&backend);
}

}  // namespace

/*
 * Drives edit::EDITGETS with scripted keys on a headless console and checks what it leaves behind:
 * the buffer, the returned length, the field's cells, the cursor and the tones. Tables of Case
 * rows go through check to edit_with, which attaches a fresh backend, runs the editor once, copies
 * the console's state into an Outcome and detaches. The console is shared state, so a test
 * attaches before it draws and detaches before its backend goes out of scope. The tests of
 * colours, a null buffer and a window do these steps themselves.
 */
#include "editgets/editgets.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/attach.h"
#include "console/console.h"
#include "console/headless.h"
#include "console/keys.h"

namespace {

// Columns count from 1, so with the field at column 6 a cursor after n characters stands at 6 + n:
// 9 after abc, 14 after a full eight.
constexpr int kX = 6;
constexpr int kY = 13;

struct Outcome {
    std::string text;          // what the caller's buffer holds afterwards
    int result = -1;           // EDITGETS' value; -1 when the keys ran out first
    std::string field;         // the maxlen places of the field row
    int cursor_x = 0, cursor_y = 0;
    std::uint16_t cursor_shape = 0;
    bool cursor_visible = true;
    std::vector<con::Tone> tones;
};

struct FieldSetup {
    std::string start;
    int maxlen = 8;
    bool hidden = false;
    bool upper = false;
};

std::string cells(int x, int y, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += static_cast<char>(con::model().at(x + i, y).ch);
    return out;
}

// Runs the editor at (kX, kY) of the whole screen on a key script. Without an
// Enter in the script the keys run out inside the key loop, which shows the
// state between two keys.
Outcome edit_with(const FieldSetup& setup, const std::string& script) {
    con::HeadlessBackend backend;
    EXPECT_EQ(backend.add_script(script), "") << script;
    con::attach(&backend);
    con::TEXTATTR(0x07);
    con::CLRSCR();
    std::vector<unsigned char> buffer(setup.start.begin(), setup.start.end());
    // Room for the longer of the starting text and the field, plus the closing NUL: abcdefghij in
    // a field of 8 gets 11 bytes, so the text reaches the editor whole and terminated.
    buffer.resize(std::max<std::size_t>(buffer.size(), setup.maxlen) + 1, 0);
    Outcome out;
    // When the script has no Enter, the exception leaves result at -1 and the lines below still
    // read the state the last key left.
    try {
        out.result = edit::EDITGETS(kX, kY, buffer.data(), setup.maxlen, setup.hidden, setup.upper);
    } catch (const con::KeysExhausted&) {
    }
    out.text = reinterpret_cast<const char*>(buffer.data());
    out.field = cells(kX, kY, setup.maxlen);
    out.cursor_x = con::model().cur_x;
    out.cursor_y = con::model().cur_y;
    out.cursor_shape = con::model().cursor_shape;
    out.cursor_visible = con::model().cursor_visible();
    out.tones = backend.tones();
    con::attach(nullptr);
    return out;
}

// The shown text must not be longer than maxlen, because the subtraction is unsigned and would
// wrap to a huge count. abc in 8 places gives abc_____.
std::string field_of(const std::string& shown, int maxlen) {
    return shown + std::string(maxlen - shown.size(), '_');
}

struct Case {
    const char* what;
    FieldSetup setup;
    const char* script;
    const char* text;    // result text
    const char* shown;   // the field's text before its "_" filling
    int cursor_column;   // absolute, on row kY
};

void check(const Case& c) {
    SCOPED_TRACE(std::string(c.what) + " [" + c.script + "]");
    const Outcome out = edit_with(c.setup, c.script);
    EXPECT_EQ(out.text, c.text);
    EXPECT_EQ(out.result, static_cast<int>(std::string(c.text).size()));
    EXPECT_EQ(out.field, field_of(c.shown, c.setup.maxlen));
    EXPECT_EQ(out.cursor_x, c.cursor_column);
    EXPECT_EQ(out.cursor_y, kY);
}

TEST(FieldEditor, EmptyTextAndTheEndOfTheText) {
    // At the end of the text the cursor stands one past the last character, even when the field is
    // full: the cut text abcdefgh leaves it at 14, beyond the field's last column, 13.
    const Case cases[] = {
        {"empty text, Enter at once", {""}, "Enter", "", "", 6},
        {"nothing to delete or move over", {""}, "Esc Backspace Left Home Ctrl+Home Ctrl+Left Enter", "", "", 6},
        {"first key appends to the starting text", {"ab"}, "\"c\" Enter", "abc", "abc", 9},
        {"at the end nothing lies to the right", {"abc"}, "Right End Del Ctrl+End Ctrl+Right Enter", "abc", "abc", 9},
        {"Backspace erases the last character", {"abc"}, "Backspace Enter", "ab", "ab", 8},
        {"overwrite appends at the end", {"abc"}, "Ins \"d\" Enter", "abcd", "abcd", 10},
        {"blanks are kept", {""}, "Space \"a\" Space Space Enter", " a  ", " a  ", 10},
        {"a long starting text is cut", {"abcdefghij"}, "Enter", "abcdefgh", "abcdefgh", 14},
    };
    for (const Case& c : cases) check(c);
}

TEST(FieldEditor, FullField) {
    // Only growth is refused. Insert does nothing anywhere in a full text, while overwrite still
    // replaces: after Ins Left, x goes over h and the cursor returns to 14.
    const Case cases[] = {
        {"typing after a full text is ignored", {"abcdefgh"}, "\"x\" Enter", "abcdefgh", "abcdefgh", 14},
        {"insert inside a full text is ignored", {"abcdefgh"}, "Left \"x\" Enter", "abcdefgh", "abcdefgh", 13},
        {"overwrite inside a full text replaces", {"abcdefgh"}, "Ins Left \"x\" Enter", "abcdefgx", "abcdefgx", 14},
        {"overwrite at the end of a full text is ignored", {"abcdefgh"}, "Ins \"x\" Enter", "abcdefgh", "abcdefgh", 14},
        {"insert fills the last place", {"abcdefg"}, "Home \"x\" Enter", "xabcdefg", "xabcdefg", 7},
    };
    for (const Case& c : cases) check(c);
}

TEST(FieldEditor, EditingInsideTheText) {
    // In the hex words the low byte is the character code, so 0x2308 acts as Backspace by its 08.
    // In that row abc becomes ab, then empty, then z, and what follows the Enter code 0x0D is not
    // read.
    const Case cases[] = {
        {"insert moves the tail right", {"abd"}, "Left \"c\" Enter", "abcd", "abcd", 9},
        {"Home, then insert", {"bc"}, "Home \"a\" Enter", "abc", "abc", 7},
        {"overwrite replaces under the cursor", {"abc"}, "Home Ins \"x\" Enter", "xbc", "xbc", 7},
        {"Ins twice is insert again", {"abc"}, "Home Ins Ins \"x\" Enter", "xabc", "xabc", 7},
        {"Backspace inside pulls the tail left", {"abcd"}, "Left Backspace Enter", "abd", "abd", 8},
        {"Del removes under the cursor", {"abcd"}, "Home Del Enter", "bcd", "bcd", 6},
        {"Right and End print over the text", {"abcd"}, "Home Right Right End Left \"x\" Enter", "abcxd", "abcxd", 10},
        {"Ctrl+End cuts at the cursor", {"abcd"}, "Home Right Ctrl+End Enter", "a", "a", 7},
        {"Ctrl+Home inside keeps the tail", {"abcd"}, "Left Ctrl+Home Enter", "d", "d", 6},
        {"Ctrl+Home at the end clears", {"abcd"}, "Ctrl+Home Enter", "", "", 6},
        {"Esc clears wherever the cursor is", {"abc def"}, "Left Left Esc Enter", "", "", 6},
        {"Esc does not bring the start back", {"abc"}, "Esc \"x\" Enter", "x", "x", 7},
        {"Ctrl+H, Ctrl+[ and Ctrl+M are Backspace, Esc and Enter", {"abc"},
         "0x2308 0x1A1B \"z\" 0x320D \"ignored\"", "z", "z", 7},
        {"Esc is known by its code alone, extended too (Alt+])", {"abc"}, "0x1B00 Enter", "", "", 6},
    };
    for (const Case& c : cases) check(c);
}

TEST(FieldEditor, WordMoves) {
    const FieldSetup two_words{"abc def"};
    // Blanks stand at offsets 2 to 4 and the end at 7. Ctrl+Right goes to the first blank, then
    // the end; Ctrl+Left goes to the last blank, then the start. An X inserted at offset 4 leaves
    // the cursor at 6 + 5 = 11.
    const FieldSetup wide_gap{"ab   cd", 10};
    const Case cases[] = {
        {"first letter to the blank", two_words, "Home Ctrl+Right \"X\" Enter", "abcX def", "abcX def", 10},
        {"blank to the end", two_words, "Home Ctrl+Right Ctrl+Right Enter", "abc def", "abc def", 13},
        {"end to the blank", two_words, "Ctrl+Left \"X\" Enter", "abcX def", "abcX def", 10},
        {"blank to the first place", two_words, "Ctrl+Left Ctrl+Left \"X\" Enter", "Xabc def", "Xabc def", 7},
        {"over a run of blanks", wide_gap, "Home Ctrl+Right Ctrl+Right \"X\" Enter", "ab   cdX", "ab   cdX", 14},
        {"back onto the last blank of a run", wide_gap, "Ctrl+Left \"X\" Enter", "ab  X cd", "ab  X cd", 11},
        {"back over a run of blanks", wide_gap, "Ctrl+Left Ctrl+Left \"X\" Enter", "Xab   cd", "Xab   cd", 7},
    };
    for (const Case& c : cases) check(c);
}

TEST(FieldEditor, HiddenEntry) {
    // In the first row Home and Del would change pw if they worked; x still goes to the end,
    // giving pwx and the cursor at 9.
    const FieldSetup hidden{"pw", 8, true};
    const Case cases[] = {
        {"moves and Del do nothing", hidden, "Left Home Ins Del Ctrl+End Ctrl+Left Ctrl+Right \"x\" Enter", "pwx", "***", 9},
        {"Backspace takes the last", hidden, "Backspace Enter", "p", "*", 7},
        {"Esc clears", hidden, "Esc \"q\" Enter", "q", "*", 7},
        {"Ctrl+Home clears", hidden, "Ctrl+Home Enter", "", "", 6},
    };
    for (const Case& c : cases) check(c);

    // Ins was ignored: the cursor still has the insert shape between keys.
    const Outcome waiting = edit_with(hidden, "Ins");
    EXPECT_EQ(waiting.cursor_shape, con::CURSOR_NORMAL_COLOUR);
}

TEST(FieldEditor, UpperCasingAndLettersThatLookLikeCommands) {
    // Only a to z change: 0x82 passes through as it came, and with the 10 characters typed before
    // it puts the cursor at 6 + 11 = 17.
    const FieldSetup upper{"", 12, false, true};
    const Case cases[] = {
        {"a-z only", upper, "\"d:\\games\\1\" 0x0082 Enter", "D:\\GAMES\\1\x82", "D:\\GAMES\\1\x82", 17},
        {"commands keep their scan codes", {"ab cd", 8, false, true}, "Ctrl+Left Ctrl+Home Enter", " cd", " cd", 6},
        // K M S s G O R t u w carry the scan codes of Left, Right, Del,
        // Ctrl+Left, Home, End, Ins, Ctrl+Right, Ctrl+End and Ctrl+Home.
        {"letters are text", {"", 12}, "\"KMSsGORtuw\" Enter", "KMSsGORtuw", "KMSsGORtuw", 16},
        {"upper-cased, they are still text", upper, "\"kmsw\" Enter", "KMSW", "KMSW", 10},
    };
    for (const Case& c : cases) check(c);
}

TEST(FieldEditor, ControlCharactersStayInTheField) {
    // Ctrl+G and Ctrl+J: text, shown as glyphs; no bell, no new line.
    const Outcome out = edit_with({"a"}, "0x2207 0x1C0A \"b\" Left Left Left Right Right Enter");
    // Four characters, each taking one place. Three Lefts go back to offset 1 and two Rights print
    // forward to 3, so the cursor ends at 6 + 3 = 9 on the same row.
    EXPECT_EQ(out.text, "a\a\nb");
    EXPECT_EQ(out.field, field_of("a\a\nb", 8));
    EXPECT_EQ(out.cursor_x, 9);
    EXPECT_EQ(out.cursor_y, kY);
    for (const con::Tone& t : out.tones) EXPECT_EQ(t, (con::Tone{900, 1}));
}

TEST(FieldEditor, ClickAfterEveryKeyAndCursorShapes) {
    const Outcome out = edit_with({"ab"}, "F1 Left Ins Del \"x\" Backspace Enter");
    EXPECT_EQ(out.text, "a");
    // Seven keys give seven clicks, F1 and Enter included, though F1 changes nothing.
    EXPECT_EQ(out.tones, std::vector<con::Tone>(7, con::Tone{900, 1}));
    EXPECT_FALSE(out.cursor_visible) << "the cursor is off after the return";

    const Outcome before_any_key = edit_with({"ab"}, "");
    EXPECT_TRUE(before_any_key.tones.empty());
    EXPECT_EQ(before_any_key.cursor_shape, con::CURSOR_NORMAL_COLOUR);

    const Outcome overwrite = edit_with({"ab"}, "Ins");
    EXPECT_EQ(overwrite.cursor_shape, con::CURSOR_BLOCK_COLOUR);
}

TEST(FieldEditor, DrawsOnlyItsPlacesInTheCurrentAttribute) {
    con::HeadlessBackend backend(std::vector<std::uint16_t>{con::key::ENTER});
    con::attach(&backend);
    con::TEXTATTR(0x07);
    con::CLRSCR();
    // A second attribute after the clear tells the cells the editor draws from the blanks around
    // them, which keep 0x07.
    con::TEXTATTR(0x1E);
    unsigned char text[9] = "ab";
    EXPECT_EQ(edit::EDITGETS(kX, kY, text, 4, 0, 0), 2);
    EXPECT_EQ(cells(kX - 1, kY, 6), " ab__ ");
    for (int x = kX - 1; x <= kX + 4; ++x)
        EXPECT_EQ(con::model().at(x, kY).attr, x >= kX && x < kX + 4 ? 0x1E : 0x07) << x;
    con::attach(nullptr);
}

TEST(FieldEditor, NullBufferStillGivesTheLength) {
    con::HeadlessBackend backend;
    ASSERT_EQ(backend.add_script("\"abc\" Enter"), "");
    con::attach(&backend);
    EXPECT_EQ(edit::EDITGETS(kX, kY, nullptr, 8, 0, 0), 3);
    EXPECT_EQ(cells(kX, kY, 8), "abc_____");
    con::attach(nullptr);
}

TEST(FieldEditor, FieldIsCutToItsWindowRow) {
    con::HeadlessBackend backend;
    ASSERT_EQ(backend.add_script("\"abcdefghijklmnopqrstuvwxyz\" Enter"), "");
    con::attach(&backend);
    con::CLRSCR();
    con::WINDOW(10, 5, 29, 6);  // 20 columns: from column 6, 14 places fit
    unsigned char text[600] = "";
    // Window column 6 is screen column 15, and 15 columns remain up to 29. The last one is kept
    // for the cursor, so a field of 600 is cut to 14 and the letters from o on are ignored.
    EXPECT_EQ(edit::EDITGETS(6, 1, text, 600, 0, 0), 14);
    EXPECT_STREQ(reinterpret_cast<char*>(text), "abcdefghijklmn");
    EXPECT_EQ(cells(15, 5, 15), "abcdefghijklmn ");
    EXPECT_EQ(con::model().cur_x, 29);
    EXPECT_EQ(con::model().cur_y, 5);
    EXPECT_EQ(cells(10, 6, 20), std::string(20, ' ')) << "nothing wrapped to the next row";

    // A row outside the window has no room at all.
    backend.add_keys({con::key::ENTER});
    // The window has two rows, so row 3 gives a length of 0, although text still holds letters
    // from the run before.
    EXPECT_EQ(edit::EDITGETS(1, 3, text, 5, 0, 0), 0);
    con::WINDOW(1, 1, 80, 25);
    con::attach(nullptr);
}

}  // namespace

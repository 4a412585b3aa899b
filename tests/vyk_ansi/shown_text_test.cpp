// The text the searches match: escapes and overstrikes left out, and the way
// back from a match to the line's bytes.
#include <gtest/gtest.h>

#include "vyk/ansi/shown_text.h"

namespace {

using vyk::ansi::Encoding;
using vyk::ansi::ShownText;

// Reads one line into a fresh ShownText, so no runs are left over from an earlier call.
ShownText shown(const std::string& line, Encoding e = Encoding::utf8) {
    ShownText t;
    vyk::ansi::read_shown_text(reinterpret_cast<const unsigned char*>(line.data()), line.size(), e, t);
    return t;
}

TEST(ShownText, AMatchAcrossAColourChangeIsPlacedInTheBytes) {
    //                 0         5   8       12
    const std::string line = "\x1b[31mfoo\x1b[0m bar";
    const ShownText t = shown(line);
    ASSERT_EQ(t.text, "foo bar");
    // "o b" starts at shown offset 2, the last "o" of "foo", which is byte 7. Its end, shown
    // offset 5, leads to byte 14, just after the "b" at 13, so the match spans the escape between
    // them.
    const std::size_t at = t.text.find("o b");
    EXPECT_EQ(t.source_of(at), 7u);
    EXPECT_EQ(t.source_end_of(at + 3), line.size() - 2);
    EXPECT_EQ(t.source_of(0), 5u);
}

TEST(ShownText, OverstrikesAreTheirShownCharacterOnly) {
    const std::string line = "N\bNA\bAM\bME\bE is _\bb_\bo_\bl_\bd";
    const ShownText t = shown(line);
    ASSERT_EQ(t.text, "NAME is bold");
    const std::size_t at = t.text.find("bold");
    // The match starts at the struck letter, byte 18, and not at the underscore two bytes before
    // it.
    EXPECT_EQ(t.source_of(at), line.find('b'));
    EXPECT_EQ(t.source_end_of(at + 4), line.size());
    EXPECT_EQ(shown(line, Encoding::cp437).text, t.text);
}

TEST(ShownText, AForwardMovesBlanksComeFromItsEscape) {
    const std::string line = "a\x1b[2Cb";
    const ShownText t = shown(line);
    ASSERT_EQ(t.text, "a  b");
    // Both blanks lead back to the ESC at byte 1, and their end is byte 5, just after the
    // four-byte escape, so a match on a blank covers the escape whole.
    EXPECT_EQ(t.source_of(1), 1u);
    EXPECT_EQ(t.source_of(2), 1u);
    EXPECT_EQ(t.source_end_of(2), 5u);
    EXPECT_EQ(t.source_of(3), 5u);
}

TEST(ShownText, PlainTextIsItselfInOneRun) {
    const ShownText t = shown("plain text");
    EXPECT_EQ(t.text, "plain text");
    EXPECT_EQ(t.runs.size(), 1u);
    EXPECT_FALSE(vyk::ansi::has_styling(reinterpret_cast<const unsigned char*>("plain text"), 10));
    EXPECT_TRUE(vyk::ansi::has_styling(reinterpret_cast<const unsigned char*>("a\bb"), 3));
    // A lone ESC counts as styling even though no sequence follows it.
    EXPECT_TRUE(vyk::ansi::has_styling(reinterpret_cast<const unsigned char*>("a\x1b"), 2));
}

}  // namespace

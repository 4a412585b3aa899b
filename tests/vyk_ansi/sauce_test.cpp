// SAUCE records made here byte by byte as the format lays them out.
#include <gtest/gtest.h>

#include <cstring>

#include "vyk/ansi/sauce.h"

namespace {

using vyk::ansi::LetterSpacing;

// What a test varies in a record. The defaults describe 80x25 character art with no flags set.
struct Record {
    std::string title = "Harbour", author = "nobody", group = "";
    std::uint8_t data_type = 1, file_type = 1, flags = 0;
    std::uint16_t width = 80, lines = 25;
    std::vector<std::string> comments;
    std::uint8_t comment_count() const { return static_cast<std::uint8_t>(comments.size()); }
};

// Pads the text with spaces and cuts it to the field, so exactly length bytes are replaced:
// "Harbour" in 35 is 7 letters and 28 spaces. The field must lie within r, or r would grow and the
// record lose its 128 bytes.
void put(std::string& r, std::size_t at, const std::string& text, std::size_t length) {
    r.replace(at, length, (text + std::string(length, ' ')).substr(0, length));
}

// The comment count is a parameter apart from rec so that a test can claim comments the file does
// not hold.
std::string sauce_bytes(const Record& rec, std::uint8_t comment_count) {
    // Bytes that no line below sets stay zero.
    std::string r(128, '\0');
    put(r, 0, "SAUCE00", 7);
    put(r, 7, rec.title, 35);
    put(r, 42, rec.author, 20);
    put(r, 62, rec.group, 20);
    put(r, 82, "20270103", 8);
    r[94] = static_cast<char>(rec.data_type);
    r[95] = static_cast<char>(rec.file_type);
    // Numbers are stored low byte first: a width of 160 is A0 00.
    r[96] = static_cast<char>(rec.width & 0xFF);
    r[97] = static_cast<char>(rec.width >> 8);
    r[98] = static_cast<char>(rec.lines & 0xFF);
    r[99] = static_cast<char>(rec.lines >> 8);
    r[104] = static_cast<char>(comment_count);
    r[105] = static_cast<char>(rec.flags);
    // Seven characters without a terminator; the zeros already in r fill the rest of the field.
    std::memcpy(r.data() + 106, "IBM VGA", 7);
    return r;
}

// The art, a Ctrl+Z, the comments and the record.
std::string file_with(const std::string& art, const Record& rec, bool ctrl_z = true) {
    std::string f = art;
    if (ctrl_z) f += '\x1a';
    if (!rec.comments.empty()) {
        // The block is this mark and 64 bytes for each comment, so two comments take 5 + 128 = 133
        // bytes.
        f += "COMNT";
        for (const auto& c : rec.comments) f += (c + std::string(64, ' ')).substr(0, 64);
    }
    return f + sauce_bytes(rec, rec.comment_count());
}

// Hands over the whole file as its own tail, so both sizes are the same.
std::optional<vyk::ansi::Sauce> read(const std::string& file) {
    return vyk::ansi::read_sauce(reinterpret_cast<const unsigned char*>(file.data()), file.size(), file.size());
}

TEST(Sauce, FieldsOfACharacterRecord) {
    Record rec;
    rec.width = 160;
    rec.flags = 1 | 2 << 1;  // iCE colours, 9-pixel letters
    const auto s = read(file_with("\x1b[0mart", rec));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->title, "Harbour");
    EXPECT_EQ(s->author, "nobody");
    // A field of nothing but padding reads back as empty.
    EXPECT_EQ(s->group, "");
    EXPECT_EQ(s->date, "20270103");
    EXPECT_EQ(s->font, "IBM VGA");
    EXPECT_TRUE(s->is_character());
    EXPECT_EQ(s->width(), 160);
    EXPECT_EQ(s->info[1], 25);
    EXPECT_TRUE(s->ice_colours());
    EXPECT_EQ(s->letter_spacing(), LetterSpacing::nine);
    // Four bytes of escape and three of "art"; the Ctrl+Z at offset 7 is not content.
    EXPECT_EQ(s->content_end, 7u);
}

TEST(Sauce, LetterSpacingAndBlink) {
    Record rec;
    // Bits 1-2 hold the letter spacing: 1 is eight dots, 2 nine and 0 unspecified. Bit 0, left
    // clear here, is iCE colours.
    rec.flags = 1 << 1;
    const auto s = read(file_with("a", rec));
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->ice_colours());
    EXPECT_EQ(s->letter_spacing(), LetterSpacing::eight);
    rec.flags = 0;
    EXPECT_EQ(read(file_with("a", rec))->letter_spacing(), LetterSpacing::unspecified);
}

TEST(Sauce, CommentsComeBeforeTheRecordAndTheArtBeforeThem) {
    Record rec;
    rec.comments = {"first line", "second"};
    const std::string file = file_with("art bytes", rec);
    const auto s = read(file);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->comments, (std::vector<std::string>{"first line", "second"}));
    EXPECT_EQ(s->content_end, 9u);
    // Without the Ctrl+Z the art ends at the comments.
    EXPECT_EQ(read(file_with("art bytes", rec, false))->content_end, 9u);
}

TEST(Sauce, ACommentCountWithoutItsBlockIsIgnored) {
    Record rec;
    // Three comments would need 5 + 192 bytes before the record, and only four are there. The
    // count is passed over but the record still holds, with the art ending before the Ctrl+Z.
    const std::string file = "art\x1a" + sauce_bytes(rec, 3);
    const auto s = read(file);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->comments.empty());
    EXPECT_EQ(s->content_end, 3u);
}

TEST(Sauce, OnlyCharacterTypesGiveAWidth) {
    Record rec;
    rec.data_type = 5;  // binary text: the width is in the file type
    // The record still says 80 in its width field; width() answers 0 because of the type.
    EXPECT_EQ(read(file_with("a", rec))->width(), 0);
    rec.data_type = 1;
    rec.file_type = 3;  // RIP: pixels
    EXPECT_EQ(read(file_with("a", rec))->width(), 0);
}

TEST(Sauce, NoRecord) {
    EXPECT_FALSE(read("short"));
    EXPECT_FALSE(read(std::string(300, 'x')));
    std::string other_version = file_with("a", Record{});
    // Byte 6 of the record is the last digit of its version, so "00" becomes "01".
    other_version[other_version.size() - 128 + 6] = '1';
    EXPECT_FALSE(read(other_version));
}

TEST(Sauce, ReadFromTheTailOfALargerFile) {
    // The caller reads the file's last bytes only; offsets are the file's.
    Record rec;
    const std::string file = file_with(std::string(100000, 'x'), rec);
    // The file has to be at least SAUCE_TAIL_MAX bytes long, or this unsigned subtraction would
    // wrap.
    const std::string tail = file.substr(file.size() - vyk::ansi::SAUCE_TAIL_MAX);
    // The last argument is the whole file's size, from which content_end is reckoned; with the
    // tail's size it would be an offset into the tail.
    const auto s = vyk::ansi::read_sauce(reinterpret_cast<const unsigned char*>(tail.data()), tail.size(), file.size());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->content_end, 100000u);
}

}  // namespace

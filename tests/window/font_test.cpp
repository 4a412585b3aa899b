// The PSF reader: both versions, plain and gzip, the Unicode table, and a
// clear reason for every malformed file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "console/cp437.h"
#include "console/window/font_file.h"
#include "support/temp_dir.h"
#include "test_font.h"

namespace {

using con::win::decode_font;
using con::win::Font;
using qxtest::gzipped;
using qxtest::psf1_bytes;
using qxtest::psf2_bytes;

// An empty string means the bytes were decoded into font. Otherwise the string is the reason they
// were refused, and the tests below compare or search it.
std::string decode(const std::vector<std::uint8_t>& bytes, Font* font) {
    return decode_font(bytes.data(), bytes.size(), font);
}

struct Good {
    const char* name;
    std::vector<std::uint8_t> bytes;
};

// None of these files carries a Unicode table, so a glyph's place in the file is its character
// code. The 512-glyph file repeats the pattern after glyph 255, and the result must still equal
// the 256 glyphs of the test font.
TEST(PsfFont, BothVersionsPlainAndGzipGiveTheGlyphsInOrder) {
    const std::vector<Good> cases{
        {"psf1", psf1_bytes()},
        {"psf1 gzip", gzipped(psf1_bytes())},
        {"psf1 of 512 glyphs", psf1_bytes(512)},
        {"psf2", psf2_bytes(256, 8, 16)},
        {"psf2 gzip", gzipped(psf2_bytes(256, 8, 16))},
    };
    for (const Good& c : cases) {
        Font font;
        EXPECT_EQ(decode(c.bytes, &font), "") << c.name;
        EXPECT_EQ(font.glyphs, qxtest::test_font().glyphs) << c.name;
    }
}

// Glyphs stored one place on from code page 437's order, with a table that
// says so: the table, not the order, decides.
TEST(PsfFont, UnicodeTableFindsEachCharactersGlyph) {
    // With a shift of 1, place i holds the glyph of character i + 1: A (41h) is stored at place
    // 40h, and place 255 wraps round to character 0.
    std::vector<std::uint8_t> v1 = psf1_bytes(256, 16, 1);
    // Bit 02h of the PSF1 mode byte announces a Unicode table. psf1_bytes leaves it clear, and
    // without it the table appended below would not count.
    v1[2] = 0x02;
    std::vector<std::uint8_t> v2 = psf2_bytes(256, 8, 16, true);
    // Rebuild version 2's glyphs in the shifted order.
    for (int i = 0; i < 256; ++i)
        for (int r = 0; r < 16; ++r) v2[32 + i * 16 + r] = qxtest::test_glyph_row((i + 1) % 256, r);
    // A table has one entry for each glyph in stored order, so entry i must name character i + 1,
    // just as the glyphs were shifted.
    for (int i = 0; i < 256; ++i) {
        const char32_t u = con::cp437_glyph(static_cast<unsigned char>((i + 1) % 256));
        // PSF1 stores 16-bit values, low byte first, and ends an entry with FFFFh. The line C4h is
        // U+2500, so its entry is 00 25 FF FF.
        v1.push_back(static_cast<std::uint8_t>(u & 0xFF));
        v1.push_back(static_cast<std::uint8_t>(u >> 8));
        v1.insert(v1.end(), {0xFF, 0xFF});
        // PSF2 stores the character as UTF-8, where FEh opens a sequence and FFh ends the entry.
        // Since each entry has a sequence with x, a reader that counted it would give x a wrong
        // glyph.
        const std::string utf8 = con::cp437_utf8(static_cast<unsigned char>((i + 1) % 256));
        v2.insert(v2.end(), utf8.begin(), utf8.end());
        v2.insert(v2.end(), {0xFE, 'x', 0xFF});  // a sequence after the single character counts for nothing
    }
    for (const auto* bytes : {&v1, &v2}) {
        Font font;
        ASSERT_EQ(decode(*bytes, &font), "");
        // Byte 0 shows as a blank, which the table gives as the space's glyph.
        for (int c = 1; c < 256; ++c) EXPECT_EQ(font.glyphs[c], qxtest::test_font().glyphs[c]) << c;
    }
}

// The reason is only a part of the expected message, so the rest of the wording may change without
// breaking the test.
struct Bad {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;
};

// The file without its last n bytes.
std::vector<std::uint8_t> cut(std::vector<std::uint8_t> b, std::size_t n) {
    // The length is clamped, so cutting more than the file holds leaves it empty instead of moving
    // before its start.
    b.erase(b.end() - static_cast<std::ptrdiff_t>(std::min(n, b.size())), b.end());
    return b;
}

// The position is not checked and must lie inside b. As b is a copy, the caller's bytes stay as
// they were.
std::vector<std::uint8_t> with(std::vector<std::uint8_t> b, std::size_t at, std::uint8_t v) {
    b[at] = v;
    return b;
}

TEST(PsfFont, MalformedFilesSayWhy) {
    // The table ends after the entry of glyph 0, so the reader runs out of data with 255 glyphs
    // still to name.
    std::vector<std::uint8_t> table_cut = psf1_bytes();
    table_cut[2] = 0x02;
    table_cut.insert(table_cut.end(), {0x41, 0x00, 0xFF, 0xFF});
    std::vector<std::uint8_t> not_utf8 = psf2_bytes(256, 8, 16, true);
    // C3h opens a two-byte UTF-8 character, but 41h cannot be its second byte.
    not_utf8.insert(not_utf8.end(), {0xC3, 0x41, 0xFF});
    // Each file breaks one thing. A whole PSF2 file here is 32 + 4096 bytes, so cutting 4097
    // leaves 31, one short of the header. The patched offsets are the low bytes of header fields:
    // 8 is the header size, 20 the glyph length and 28 the width.
    const std::vector<Bad> cases{
        {"empty", {}, "not a PSF font"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "not a PSF font"},
        {"psf1 header cut", {0x36, 0x04, 0x00}, "PSF1 header is cut short"},
        {"psf1 8x14", psf1_bytes(256, 14), "8x14, not 8x16"},
        {"psf1 glyphs cut", cut(psf1_bytes(), 1), "glyphs are cut short"},
        {"psf1 table cut", table_cut, "Unicode table is cut short"},
        {"psf2 header cut", cut(psf2_bytes(256, 8, 16), 4096 + 1), "PSF2 header is cut short"},
        {"psf2 9x16", psf2_bytes(256, 9, 16), "9x16, not 8x16"},
        {"psf2 no glyph size", with(psf2_bytes(256, 8, 16), 28, 0), "impossible"},
        {"psf2 header size", with(psf2_bytes(256, 8, 16), 8, 10), "header size"},
        {"psf2 glyph length", with(psf2_bytes(256, 8, 16), 20, 15), "glyph length"},
        {"psf2 100 glyphs", psf2_bytes(100, 8, 16), "fewer than the 256"},
        {"psf2 glyphs cut", cut(psf2_bytes(256, 8, 16), 16), "glyphs are cut short"},
        {"psf2 table not utf-8", not_utf8, "not UTF-8"},
        {"gzip cut", cut(gzipped(psf1_bytes()), 10), "gzip data"},
        {"gzip of text", gzipped({'h', 'i'}), "not a PSF font"},
    };
    for (const Bad& c : cases) {
        // The font starts out filled, so a failed decode that cleared it would show in the last
        // check.
        Font font = qxtest::test_font();
        EXPECT_NE(decode(c.bytes, &font).find(c.reason), std::string::npos)
            << c.name << ": " << decode(c.bytes, &font);
        EXPECT_EQ(font.glyphs, qxtest::test_font().glyphs) << c.name << " changed the font";
    }
}

class FontFile : public ::testing::Test {
protected:
    // The environment belongs to the whole process, so a QX_FONT set by the user or by an earlier
    // test would otherwise decide the path.
    void SetUp() override { unsetenv("QX_FONT"); }
    void TearDown() override { unsetenv("QX_FONT"); }
    // Must stay above dir, which is initialised from it: members are built in the order they are
    // declared.
    qxtest::TempDir tmp{"qx_font_"};
    const std::filesystem::path& dir = tmp.path();
};

TEST_F(FontFile, QxFontNamesAFileOrAFontOfTheConsoleFontsFolder) {
    EXPECT_EQ(con::win::font_path(), "/usr/share/consolefonts/default8x16.psf.gz");
    setenv("QX_FONT", "Lat15-Fixed16.psf.gz", 1);
    EXPECT_EQ(con::win::font_path(), "/usr/share/consolefonts/Lat15-Fixed16.psf.gz");
    setenv("QX_FONT", "./mine.psf", 1);
    EXPECT_EQ(con::win::font_path(), "./mine.psf");
}

TEST_F(FontFile, MissingOrMalformedFileIsOneLineNamingTheFileAndThePackage) {
    const std::string missing = (dir / "none.psf.gz").string();
    const std::string bad = (dir / "bad.psf").string();
    // The unnamed stream is closed at the end of this statement, so the text is on disk before
    // load_font reads it.
    std::ofstream(bad) << "not a font";
    for (const std::string& path : {missing, bad}) {
        Font font;
        std::string error;
        EXPECT_FALSE(con::win::load_font(path, &font, &error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find("console-data"), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// The PC's own font, as Debian ships it: the full block is full, the blank
// empty, and the single line crosses the whole cell.
TEST_F(FontFile, DefaultFontIsThePcFont) {
    Font font;
    std::string error;
    // SetUp has cleared QX_FONT, so this is the default path. The test needs that font installed
    // and stops here with the loader's message if it is not.
    ASSERT_TRUE(con::win::load_font(con::win::font_path(), &font, &error)) << error;
    for (int r = 0; r < 16; ++r) {
        EXPECT_EQ(font.glyphs[0xDB][r], 0xFF);
        EXPECT_EQ(font.glyphs[0x20][r], 0x00);
    }
    // One full row anywhere in the cell is enough, as the height of the line is not fixed here.
    EXPECT_NE(std::find(font.glyphs[0xC4].begin(), font.glyphs[0xC4].end(), 0xFF), font.glyphs[0xC4].end());
}

}  // namespace

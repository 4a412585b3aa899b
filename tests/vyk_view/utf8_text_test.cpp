// UTF-8 text as code page 437 cells: glyphs where the code page has them,
// one replacement per column otherwise, invalid bytes marked, and the sample
// that chooses how a file is shown.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "vyk/utf8_text.h"

namespace {

const auto* bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// Cells as their glyphs, a marked one in brackets.
std::string shown(const std::string& text, std::size_t skip = 0, std::size_t width = 80) {
    std::string out;
    for (const vyk::GlyphCell& c : vyk::utf8_cells(bytes(text), text.size(), text.size(), skip, width)) {
        if (c.invalid) out += '[';
        out += static_cast<char>(c.glyph);
        if (c.invalid) out += ']';
    }
    return out;
}

TEST(Utf8Text, CharactersBecomeTheirGlyphsOrOneReplacementPerColumn) {
    const std::string R(1, static_cast<char>(vyk::REPLACEMENT_GLYPH));
    const struct {
        std::string text, cells;
    } cases[] = {
        {"caf\xC3\xA9", "caf\x82"},                          // é
        {"\xC3\x85ngstr\xC3\xB6m", "\x8Fngstr\x94m"},        // Å, ö
        {"\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90", "\xDA\xC4\xBF"},  // box drawing
        {"\xCE\xB1\xCE\xA3\xE2\x88\x9E", "\xE0\xE4\xEC"},    // Greek, the math signs
        {"\xE6\x97\xA5" "a", R + R + "a"},                   // a CJK character: two columns
        {"e\xCC\x81x", "ex"},                                // a combining mark: none
        {"\xD0\x96", R},                                     // Cyrillic: not in the code page
        {"a\xFF" "b", "a[\xFF]b"},                           // not UTF-8
        {"\xC3(", "[\xC3](" },                               // a lead without its follower
        {"\xC0\xAF", "[\xC0][\xAF]"},                        // an overlong form
        {"\xED\xA0\x80", "[\xED][\xA0][\x80]"},              // a surrogate
        {"\xE2\x94", "[\xE2][\x94]"},                        // cut short by the end
    };
    for (const auto& c : cases) EXPECT_EQ(shown(c.text), c.cells) << c.text;
}

TEST(Utf8Text, ShiftAndWidthCountColumnsAndNeverSplitACharacter) {
    const std::string cjk = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";  // three wide characters, six columns
    const std::string R(1, static_cast<char>(vyk::REPLACEMENT_GLYPH));
    EXPECT_EQ(shown(cjk + "xy", 2), R + R + R + R + "xy");
    EXPECT_EQ(shown(cjk + "xy", 5), " xy");            // the cut half is a blank
    EXPECT_EQ(shown(cjk, 0, 5), R + R + R + R);        // the third would not fit whole
    EXPECT_EQ(shown("caf\xC3\xA9 ok", 3), "\x82 ok");
    // A row of wrapped text takes the characters whose first byte is in it.
    const std::string text = "ab\xC3\xA9" "cd";
    const std::size_t start = vyk::char_start_from(bytes(text), text.size(), 3);
    EXPECT_EQ(start, 4u);  // inside é: on after it
    EXPECT_EQ(vyk::utf8_cells(bytes(text), text.size(), 3, 0, 80).size(), 3u);  // a, b and é whole
}

TEST(Utf8Text, TheSampleChoosesUtf8AsciiOrOther) {
    using vyk::SampleKind;
    const struct {
        std::string sample;
        SampleKind kind;
    } cases[] = {
        {"plain text\n", SampleKind::ascii},
        {"", SampleKind::ascii},
        {"caf\xC3\xA9\n", SampleKind::utf8},
        {"caf\x82\n", SampleKind::other},                 // code page 437
        {"caf\xC3\xA9 \xFF", SampleKind::other},          // one invalid byte is enough
        {"caf\xC3\xA9 \xE2\x94", SampleKind::utf8},       // cut short by the sample's end only
    };
    for (const auto& c : cases)
        EXPECT_EQ(vyk::classify_sample(bytes(c.sample), c.sample.size()), c.kind) << c.sample;
    // Long ASCII runs are passed many bytes at a time: what follows one is
    // seen wherever it falls, and the last bytes too.
    for (std::size_t run = 0; run < 100; ++run) {
        const std::string ascii(run, 'a');
        EXPECT_EQ(vyk::classify_sample(bytes(ascii + "\xC3\xA9"), run + 2), SampleKind::utf8) << run;
        EXPECT_EQ(vyk::classify_sample(bytes(ascii + "\x82" + ascii), 2 * run + 1), SampleKind::other) << run;
        EXPECT_EQ(vyk::classify_sample(bytes(ascii + "\xE2\x94"), run + 2), SampleKind::other) << run;
        EXPECT_EQ(vyk::classify_sample(bytes(ascii + "\x7F"), run + 1), SampleKind::ascii) << run;
    }
}

}  // namespace

namespace {

std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// The first and the last letter pair of each block the folding covers, and
// what it leaves as it is: a letter whose other case is not as long in UTF-8,
// and the block after the last it covers.
TEST(Utf8Text, FoldingCoversEachBlockToItsEdges) {
    const struct {
        const char* block;
        char32_t upper, lower;
    } folded[] = {
        {"ASCII", U'A', U'a'},                       {"ASCII", U'Z', U'z'},
        {"Latin-1", 0x00C0, 0x00E0},                 {"Latin-1", 0x00DE, 0x00FE},
        {"Latin Extended-A", 0x0100, 0x0101},        {"Latin Extended-A", 0x017D, 0x017E},
        {"Latin Extended-A to Latin-1", 0x0178, 0x00FF},
        {"Latin Extended-B", 0x0181, 0x0253},        {"Latin Extended-B", 0x024E, 0x024F},
        {"Greek", 0x0370, 0x0371},                   {"Greek", 0x03FF, 0x037D},
        {"Cyrillic", 0x0400, 0x0450},                {"Cyrillic", 0x04FE, 0x04FF},
        {"Cyrillic Supplement", 0x0500, 0x0501},     {"Cyrillic Supplement", 0x052E, 0x052F},
    };
    for (const auto& f : folded) {
        const std::string upper = utf8(f.upper), lower = utf8(f.lower);
        EXPECT_EQ(vyk::fold_utf8(bytes(upper), upper.size()), lower) << f.block << " " << upper;
        EXPECT_EQ(vyk::fold_utf8(bytes(lower), lower.size()), lower) << f.block << " " << lower;
    }
    const char32_t kept[] = {
        0x0130,  // its small letter is ASCII
        0x023A,  // its small letter takes three bytes
        0x0531,  // Armenian
    };
    for (const char32_t c : kept) {
        const std::string letter = utf8(c);
        EXPECT_EQ(vyk::fold_utf8(bytes(letter), letter.size()), letter) << letter;
    }
}

// F on UTF-8 text against a naive search: texts and patterns drawn from
// letters in both cases, a wide character, a combining mark and invalid
// bytes (none of them starts with a continuation byte, so the draws stay
// characters), folded by a table of their own.
TEST(Utf8Text, FoldedAndExactMatchesAgreeWithANaiveSearch) {
    struct Letter {
        const char* upper;
        const char* lower;
    };
    const Letter letters[] = {{"A", "a"}, {"Z", "z"}, {"\xC3\x89", "\xC3\xA9"}, {"\xC3\x85", "\xC3\xA5"},
                              {"\xC3\x96", "\xC3\xB6"}, {"\xD0\x96", "\xD0\xB6"}, {"\xCE\x91", "\xCE\xB1"},
                              {"\xC4\x8C", "\xC4\x8D"}};
    const char* others[] = {" ", "1", "\xE6\x97\xA5", "\xCC\x81", "\xFF", "\xC3"};
    std::mt19937 random(20);
    const auto draw = [&](int n, std::string* text, std::string* folded) {
        for (int i = 0; i < n; ++i) {
            const unsigned pick = random() % 14;
            if (pick < 8) {
                const bool up = random() % 2;
                *text += up ? letters[pick].upper : letters[pick].lower;
                *folded += letters[pick].lower;
            } else {
                *text += others[pick - 8];
                *folded += others[pick - 8];
            }
        }
    };
    for (int round = 0; round < 3000; ++round) {
        std::string text, text_folded, pat, pat_folded;
        draw(static_cast<int>(random() % 30), &text, &text_folded);
        draw(1 + static_cast<int>(random() % 3), &pat, &pat_folded);
        const bool naive_f = text_folded.find(pat_folded) != std::string::npos;
        EXPECT_EQ(vyk::holds_folded(bytes(text), text.size(), vyk::fold_utf8(bytes(pat), pat.size())), naive_f)
            << text << " / " << pat;
        EXPECT_EQ(vyk::fold_utf8(bytes(text), text.size()).size(), text.size());
    }
}

}  // namespace

// UTF-8 text on the PC's screen: the screen stays 80 by 25 cells of code
// page 437, so each character is translated to its glyph where the code page
// has one, to one replacement glyph per column it takes where it has none, and
// a byte that is not UTF-8 is shown as its own glyph, marked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vyk {

// The glyph shown for each column of a character code page 437 lacks.
constexpr unsigned char REPLACEMENT_GLYPH = 0xFE;

// One character of the text: its bytes' length (1 for a byte that is not
// UTF-8), the code point (the byte itself when invalid) and validity.
struct Utf8Char {
    int length;
    char32_t code;
    bool valid;
};
// The character at s (n > 0 bytes there). A sequence that the end of s cuts
// short is invalid.
Utf8Char text_char_at(const unsigned char* s, std::size_t n);

// The columns a character takes, as wcwidth tells in a UTF-8 locale: 2 for a
// wide one (CJK), 0 for a combining mark, 1 otherwise (a control included).
int display_columns(char32_t code);
// The columns text[0, n) shows in: its characters' display columns, a byte
// that is not UTF-8 one.
std::int64_t utf8_width(const unsigned char* text, std::size_t n);

// The code page 437 byte that shows code, or -1 when it has none.
int cp437_byte(char32_t code);

// One screen cell of translated text: the glyph, and whether it marks a byte
// that is not UTF-8.
struct GlyphCell {
    unsigned char glyph;
    bool invalid;
};

// The cells of the characters of text[0, n) that start before byte `starts`,
// from display column `skip` on, at most `width` of them; a character that
// the left edge cuts shows as blanks, one the right edge would cut is left
// out (a character is never split).
std::vector<GlyphCell> utf8_cells(const unsigned char* text, std::size_t n, std::size_t starts,
                                   std::size_t skip, std::size_t width);

// Where the wrapped row that starts at byte `from` of text[0, n) ends: as
// many whole characters as fit in `width` display columns, at least one, and
// the marks that take no column right behind them.
std::size_t utf8_row_end(const unsigned char* text, std::size_t n, std::size_t from, std::size_t width);
// The wrapped rows text[0, n) fills: at least one.
int utf8_row_count(const unsigned char* text, std::size_t n, std::size_t width);

// The offset of the first character of text[0, n) that starts at or after `at`.
std::size_t char_start_from(const unsigned char* text, std::size_t n, std::size_t at);

// What the first bytes of a file say it is: UTF-8 when they are valid UTF-8
// holding at least one multi-byte sequence (one cut short at the sample's end
// still counts as valid), ASCII when no byte is at or above 80h, else other.
enum class SampleKind { utf8, ascii, other };
SampleKind classify_sample(const unsigned char* s, std::size_t n);

// The code page 437 text s (a typed search text) as UTF-8.
std::string cp437_to_utf8(const char* s);

// s with its letters in one case: ASCII, and the Latin, Greek and Cyrillic
// letters whose other case is as long in UTF-8; every other byte as it is, so
// offsets stay.
std::string fold_utf8(const unsigned char* s, std::size_t n);
// Whether text[0, n) holds `folded` (a fold_utf8 result) in any such case.
bool holds_folded(const unsigned char* text, std::size_t n, const std::string& folded);

// Whether the user's locale (LC_ALL, LC_CTYPE, LANG) uses UTF-8.
bool locale_is_utf8();

}  // namespace vyk

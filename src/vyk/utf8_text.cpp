/*
 * Reads text as UTF-8 a character at a time and works out the columns it takes and the code page
 * 437 glyphs that show it. The measuring, cell, row and folding functions step by the length
 * text_char_at returns, so they agree on where a character starts. Glyph bytes and column widths
 * are kept in tables once looked up. Widths and letter case come from a C.UTF-8 locale switched in
 * only around the calls that need it, with simpler rules when it cannot be had.
 */
#include "vyk/utf8_text.h"

#include <langinfo.h>
#include <locale.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <unordered_map>

#include "console/cp437.h"
#include "console/utf8.h"

namespace vyk {

namespace {

// How many bytes from s on are below 80h. Text is mostly such runs, and the
// sample is read before the first screen: they are passed a word at a time.
std::size_t ascii_run(const unsigned char* s, std::size_t n) {
    constexpr std::uint64_t HIGH_BITS = 0x8080808080808080u;
    std::size_t i = 0;
    for (std::uint64_t w[4]; i + sizeof w <= n; i += sizeof w) {
        std::memcpy(w, s + i, sizeof w);
        // A block of 32 bytes with a high bit is left unpassed: the byte loop below finds where in
        // it the run ends, and also takes a tail shorter than a block.
        if ((w[0] | w[1] | w[2] | w[3]) & HIGH_BITS) break;
    }
    while (i < n && s[i] < 0x80) ++i;
    return i;
}

// Built once, on first use. emplace keeps the first entry, so if two bytes had the same glyph the
// lower one would stand for it.
const std::unordered_map<char32_t, unsigned char>& glyph_bytes() {
    static const auto map = [] {
        std::unordered_map<char32_t, unsigned char> m;
        // 00h shows as a blank: the space is 20h's.
        for (int c = 1; c < 256; ++c)
            m.emplace(con::cp437_glyph(static_cast<unsigned char>(c)),
                      static_cast<unsigned char>(c));
        return m;
    }();
    return map;
}

// Made once and never freed, since the callers use it for the whole run. It is null when the
// system has no such locale, and each caller must check for that.
locale_t utf8_locale() {
    static const locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return loc;
}

// Without a UTF-8 locale, the wide East Asian blocks are still two columns.
int fallback_columns(char32_t c) {
    const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                      (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                      (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                      (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) ||
                      (c >= 0x20000 && c <= 0x3FFFD);
    const bool combining = (c >= 0x0300 && c <= 0x036F) || (c >= 0x20D0 && c <= 0x20FF) ||
                           (c >= 0xFE20 && c <= 0xFE2F);
    return wide ? 2 : combining ? 0 : 1;
}

}  // namespace

Utf8Char text_char_at(const unsigned char* s, std::size_t n) {
    const con::Utf8Sequence c = con::read_utf8(s, n, con::Utf8Rule::strict);
    // A bad byte is passed alone, so reading picks up again at the very next one: in E2 82 41 the
    // first two bytes are invalid characters of their own, and the A is still read.
    if (c.status != con::Utf8Status::valid) return {1, s[0], false};
    return {static_cast<int>(c.length), c.code, true};
}

namespace {

int locale_columns(char32_t code) {
    const locale_t loc = utf8_locale();
    if (loc == static_cast<locale_t>(nullptr)) return fallback_columns(code);
    // uselocale changes the calling thread only, and the locale it had is put back before
    // returning. wcwidth gives -1 for a character that does not print, which counts as one column.
    const locale_t before = uselocale(loc);
    const int w = wcwidth(static_cast<wchar_t>(code));
    uselocale(before);
    return w < 0 ? 1 : w;
}

// The widths of the Basic Multilingual Plane, each looked up once, plus 1
// (0: not yet): lines of many thousand characters are counted on every
// repaint, and switching the locale for each costs more than the count. The
// search's helper threads may ask too, hence atomics.
std::array<std::atomic<signed char>, 0x10000> bmp_widths_plus_1;

}  // namespace

int display_columns(char32_t code) {
    if (code < 0x7F) return 1;
    if (code > 0xFFFF) return locale_columns(code);
    // The index stays in range because codes above FFFFh have returned already.
    std::atomic<signed char>& known = bmp_widths_plus_1[code];
    if (const int w = known.load(std::memory_order_relaxed); w > 0) return w - 1;
    const int w = locale_columns(code);
    // Stored plus 1, so that a combining mark's 0 becomes 1 and differs from an empty entry. Two
    // threads may both look a code up, but they store the same value and nothing else depends on
    // the order.
    known.store(static_cast<signed char>(w + 1), std::memory_order_relaxed);
    return w;
}

std::int64_t utf8_width(const unsigned char* text, std::size_t n) {
    std::int64_t columns = 0;
    for (std::size_t i = 0; i < n;) {
        if (text[i] < 0x80) {
            ++columns, ++i;
            continue;
        }
        const Utf8Char c = text_char_at(text + i, n - i);
        columns += c.valid ? display_columns(c.code) : 1;
        i += static_cast<std::size_t>(c.length);
    }
    return columns;
}

int cp437_byte(char32_t code) {
    // ASCII, controls included, keeps its own byte without a look in the map.
    if (code < 0x80) return static_cast<int>(code);
    const auto& map = glyph_bytes();
    const auto it = map.find(code);
    return it == map.end() ? -1 : it->second;
}

std::vector<GlyphCell> utf8_cells(const unsigned char* text, std::size_t n, std::size_t starts,
                                   std::size_t skip, std::size_t width) {
    std::vector<GlyphCell> cells;
    std::size_t column = 0, i = 0;
    // `starts` limits where a character begins, not where it ends: its bytes are read up to n, so
    // one that straddles `starts` is still whole.
    while (i < n && i < starts && cells.size() < width) {
        const Utf8Char c = text_char_at(text + i, n - i);
        const int columns = c.valid ? display_columns(c.code) : 1;
        if (column + static_cast<std::size_t>(columns) > skip + width)
            break;  // a wide one at the right edge waits
        if (column + static_cast<std::size_t>(columns) > skip) {
            const int glyph = c.valid ? cp437_byte(c.code) : static_cast<int>(c.code);
            for (int k = 0; k < columns; ++k) {
                // Columns left of the edge are dropped one by one. With skip 1 and width 3, a wide
                // character followed by "ab" loses its first column, shows its second as a blank,
                // then a and b fill the row.
                if (column + static_cast<std::size_t>(k) < skip) continue;
                const bool cut = column < skip;
                cells.push_back({cut         ? static_cast<unsigned char>(' ')
                                 : glyph < 0 ? REPLACEMENT_GLYPH
                                             : static_cast<unsigned char>(glyph),
                                 !c.valid});
            }
        }
        column += static_cast<std::size_t>(columns);
        i += static_cast<std::size_t>(c.length);
    }
    return cells;
}

std::size_t utf8_row_end(const unsigned char* text, std::size_t n, std::size_t from, std::size_t width) {
    std::size_t column = 0, i = from;
    while (i < n) {
        const Utf8Char c = text_char_at(text + i, n - i);
        const auto columns = static_cast<std::size_t>(c.valid ? display_columns(c.code) : 1);
        // The first character is taken even when it is wider than the row, so callers looping over
        // rows always move on. A mark adds 0 and so stays on a row that is just full. With width 5
        // and three wide characters of three bytes each, the third would reach column 6, so the
        // row ends at byte 6.
        if (column + columns > width && i > from) break;
        column += columns;
        i += static_cast<std::size_t>(c.length);
    }
    return i;
}

int utf8_row_count(const unsigned char* text, std::size_t n, std::size_t width) {
    int rows = 1;
    // Each row starts where the one before ended. Empty text never enters the loop and counts as
    // one row.
    for (std::size_t at = utf8_row_end(text, n, 0, width); at < n; at = utf8_row_end(text, n, at, width)) ++rows;
    return rows;
}

std::size_t char_start_from(const unsigned char* text, std::size_t n, std::size_t at) {
    // Walks from the start of the text, so the cost grows with `at`. With a three-byte character
    // at 0, an `at` of 1 gives 3; an `at` past the end gives n.
    std::size_t i = 0;
    while (i < n && i < at) i += static_cast<std::size_t>(text_char_at(text + i, n - i).length);
    return i;
}

SampleKind classify_sample(const unsigned char* s, std::size_t n) {
    bool multibyte = false;
    // The runs between sequences are passed in bulk, so read_utf8 is called only at a byte of 80h
    // or above. The first sequence that is not valid decides the result at once.
    for (std::size_t i = ascii_run(s, n); i < n; i += ascii_run(s + i, n - i)) {
        const con::Utf8Sequence c = con::read_utf8(s + i, n - i, con::Utf8Rule::strict);
        if (c.status != con::Utf8Status::valid) {
            // A sequence the sample's end cuts short is no sign against UTF-8,
            // but with nothing else above 7Fh the text is not ASCII either.
            const bool cut_at_end = c.status == con::Utf8Status::cut_short;
            return cut_at_end && multibyte ? SampleKind::utf8 : SampleKind::other;
        }
        multibyte = true;
        i += static_cast<std::size_t>(c.length);
    }
    return multibyte ? SampleKind::utf8 : SampleKind::ascii;
}

std::string cp437_to_utf8(const char* s) {
    std::string out;
    for (; *s; ++s) {
        const auto c = static_cast<unsigned char>(*s);
        out += c < 0x80 ? std::string(1, static_cast<char>(c)) : con::cp437_utf8(c);
    }
    return out;
}

namespace {

// Latin, Greek and Cyrillic end here: the folding stays within them.
constexpr char32_t FOLDED_BLOCKS_END = 0x0530;

// Writes one or two bytes and nothing for codes from 800h on, which is enough below
// FOLDED_BLOCKS_END. E9h becomes C3h (C0h with 3) and A9h (80h with 29h).
void put_utf8(char32_t c, std::string* out) {
    if (c < 0x80) {
        *out += static_cast<char>(c);
    } else if (c < 0x800) {
        *out += static_cast<char>(0xC0 | c >> 6);
        *out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string fold_utf8(const unsigned char* s, std::size_t n) {
    std::string out;
    out.reserve(n);
    const locale_t loc = utf8_locale();
    // Switched once for the whole text, not for each letter. Without the locale only ASCII letters
    // are folded.
    const locale_t before = loc == static_cast<locale_t>(nullptr) ? loc : uselocale(loc);
    for (std::size_t i = 0; i < n;) {
        const Utf8Char c = text_char_at(s + i, n - i);
        char32_t lower = c.code;
        if (c.valid && c.code < 0x80)
            lower = c.code >= 'A' && c.code <= 'Z' ? c.code + 32 : c.code;
        else if (c.valid && c.code < FOLDED_BLOCKS_END && loc != static_cast<locale_t>(nullptr))
            lower = static_cast<char32_t>(towlower(static_cast<wint_t>(c.code)));
        // Only a letter whose other case is as long: the offsets stay.
        const bool same_length =
            c.valid && lower < FOLDED_BLOCKS_END && (lower < 0x80) == (c.code < 0x80);
        // Both codes here take one byte or both take two, so the new letter fills exactly the
        // bytes of the old. Anything else, invalid bytes included, is copied unchanged.
        if (same_length && lower != c.code)
            put_utf8(lower, &out);
        else
            out.append(reinterpret_cast<const char*>(s + i), static_cast<std::size_t>(c.length));
        i += static_cast<std::size_t>(c.length);
    }
    // The thread's own locale has to come back, or its later character calls would go on using
    // C.UTF-8.
    if (loc != static_cast<locale_t>(nullptr)) uselocale(before);
    return out;
}

bool holds_folded(const unsigned char* text, std::size_t n, const std::string& folded) {
    return fold_utf8(text, n).find(folded) != std::string::npos;
}

bool locale_is_utf8() {
    // The empty name takes the locale from the environment, and the program's own locale is not
    // changed by asking.
    const locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (loc == static_cast<locale_t>(nullptr)) return false;
    // The name belongs to the locale object, so it is compared before freelocale.
    const char* set = nl_langinfo_l(CODESET, loc);
    const bool utf8 = set && (std::strcmp(set, "UTF-8") == 0 || std::strcmp(set, "utf8") == 0);
    freelocale(loc);
    return utf8;
}

}  // namespace vyk

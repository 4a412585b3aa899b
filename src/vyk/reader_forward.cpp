// FGETRECORD and FGETLINE: one routine reads both, since a display line is a
// record read with a width limit and with every backspace dropped.
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <array>
#include <cstring>

#include "console/utf8.h"
#include "vyk/ansi/line_pieces.h"
#include "vyk/ansi/shown_text.h"
#include "vyk/scan/byte_scan.h"
#include "vyk/reader.h"
#include "vyk/reader_place.h"
#include "vyk/reader_steps.h"
#include "vyk/styled_row.h"
#include "vyk/utf8_text.h"

namespace vyk {

namespace {

// The position in locals while a read runs: every store into the caller's
// buffer would otherwise make the compiler reload the module's variables.
// A read stops short of ROW_RAW_LIMIT: the bytes it may take of the block
// end there.
struct ReadPosition {
    const unsigned char* block = FILE_BUFF_PTR.get();
    int ndx = FBUFNDX;
    int bytes = bytes_before_limit();

    static int bytes_before_limit() {
        const std::int64_t room = ROW_RAW_LIMIT - FBUFBLOCK * BLOCK_SIZE;
        return static_cast<int>(std::clamp<std::int64_t>(room, 0, FBUFBYTES));
    }

    // A byte step past the loaded block, which may load the next one;
    // AT_ROW_LIMIT, without a step, at the limit.
    int step_over_block_end() {
        if (FBUFBLOCK * BLOCK_SIZE + ndx >= ROW_RAW_LIMIT) return AT_ROW_LIMIT;
        FBUFNDX = ndx;
        const int c = FGETBYTE();
        block = FILE_BUFF_PTR.get();
        ndx = FBUFNDX;
        bytes = bytes_before_limit();
        return c;
    }
    static constexpr int AT_ROW_LIMIT = -2;
};

// A BEL ends an escape's string (a hyperlink, a title) in styled text,
// where it is kept for the escape reader; a BEL elsewhere is a blank.
bool ends_a_string_escape(const unsigned char* stored, int n) {
    return TEXT_KIND.escapes_style && n > 0 && std::memchr(stored, 0x1B, static_cast<std::size_t>(n)) != nullptr;
}

// The column of a read's first character in its line: tabs stop and a
// leading backspace drops by the line's columns.
std::int64_t read_column = 0;

}  // namespace

std::int64_t stored_columns(const unsigned char* stored, std::size_t n) {
    if (!TEXT_IS_UTF8) return static_cast<std::int64_t>(n);
    if (!TEXT_KIND.escapes_style || !ansi::has_styling(stored, n)) return utf8_width(stored, n);
    static ansi::ShownText shown;
    ansi::read_shown_text(stored, n, ansi::Encoding::utf8, shown);
    return utf8_width(reinterpret_cast<const unsigned char*>(shown.text.data()), shown.text.size());
}

namespace {

// Spaces for a tab after the stored[0, n) of a read from `column`: UTF-8
// text stops its tabs by shown columns, as the painter places them.
int tab_spaces_for(const unsigned char* stored, std::size_t n, std::int64_t column) {
    if (!TEXT_IS_UTF8) return TEXT_KIND.tab_spaces_after(stored, n, column);
    return TEXT_KIND.tab_spaces(column + stored_columns(stored, n));
}

}  // namespace

// Reads up to `stop` characters, never storing at or beyond cap; returns
// their count, or -1 at the end of the file. Behind the text it leaves only
// NULs of its own. With raw_of, raw_of[i] is how many bytes the read passed
// before the one that gave out[i].
int read_text(unsigned char* out, int cap, int stop, bool display_line, int* raw_of) {
    const unsigned char line_end = scan::line_end_byte(LINE_END_CHAR);
    if (stop > 0) {
        // The first byte step would do so; the block scans make none.
        EOF_FLAG = 0;
        START_OF_FILE = 0;
    }
    ReadPosition at;
    int i = 0;
    int raw = 0;
    READ_WIDENED_TAB = false;
    while (i < stop) {
        int c;
        if (at.ndx < at.bytes) {
            // Most records lie whole in the block with nothing special in
            // them: one scan copies them and finds their end.
            const unsigned char* src = at.block + at.ndx;
            const auto n = static_cast<std::size_t>(std::min(stop - i, at.bytes - at.ndx));
            const auto run = static_cast<int>(scan::copy_plain_run(out + i, src, n, line_end));
            if (raw_of != nullptr)
                for (int k = 0; k < run; ++k) raw_of[i + k] = raw + k;
            i += run;
            at.ndx += run;
            raw += run;
            if (static_cast<std::size_t>(run) == n) continue;
            c = src[run];
            ++at.ndx;
        } else {
            c = at.step_over_block_end();
            if (c == ReadPosition::AT_ROW_LIMIT) break;
            if (c < 0) {
                if (i == 0) return -1;
                break;
            }
        }
        const int first = i;
        ++raw;
        if (TEXT_KIND.ends_line(c, line_end)) break;
        if (c == 13 || c == 10) continue;
        if (c == 8 && (display_line || read_column + i == 0)) continue;
        if (c == 9) {
            READ_WIDENED_TAB = true;
            const int spaces = tab_spaces_for(out, static_cast<std::size_t>(i), read_column);
            for (int n = spaces; n > 0 && i < cap; --n) out[i++] = ' ';
        } else {
            const bool blank = (c == 7 && !ends_a_string_escape(out, i)) || c == 0;
            out[i++] = blank ? ' ' : static_cast<unsigned char>(c);
        }
        if (raw_of != nullptr)
            for (int k = first; k < i; ++k) raw_of[k] = raw - 1;
    }
    FBUFNDX = at.ndx;
    return i;
}

namespace {

// How much of buff may hold old text before a read. STRING keeps its tail
// NUL, so only what the last read used needs clearing afterwards (or, when
// someone else wrote a longer text into it since, up to that text's end);
// any other buffer is cleared whole at once.
std::size_t old_text_end(char* buff, int max_chars) {
    if (buff != STRING.data()) {
        std::memset(buff, 0, static_cast<std::size_t>(max_chars));
        return 0;
    }
    std::size_t end = string_dirty;
    if (end < STRING.size() && STRING[end] != 0) end += strnlen(STRING.data() + end, STRING.size() - end);
    return end;
}

// Display lines a record of `count` characters fills: at least one.
int rows_of(std::int64_t count) {
    const std::int64_t width = display_width();
    return static_cast<int>(std::max<std::int64_t>((count + width - 1) / width, 1));
}

// The shown columns of the UTF-8 character whose first byte c was just
// read, the reader left behind it (one column and one byte when it is no
// character).
int utf8_columns_from(int c) {
    unsigned char bytes[4] = {static_cast<unsigned char>(c)};
    const auto want = static_cast<int>(std::max<std::size_t>(
        con::utf8_detail::announced(static_cast<unsigned char>(c), con::Utf8Rule::strict), 1));
    int got = 1;
    for (int d; got < want && (d = FGETBYTE()) >= 0; bytes[got++] = static_cast<unsigned char>(d)) {
        if ((d & 0xC0) != 0x80) {
            FPREVBYTE();
            break;
        }
    }
    const Utf8Char ch = text_char_at(bytes, static_cast<std::size_t>(got));
    for (int k = ch.length; k < got; ++k) FPREVBYTE();
    return ch.valid ? display_columns(ch.code) : 1;
}

// Passes over the record's characters from `column` on, as a record read
// would store them, until `until` columns are passed (and the character
// there whole) or the line ends; returns the column reached. *ended tells
// a line end was consumed.
std::int64_t pass_columns(std::int64_t column, std::int64_t until, bool* ended) {
    const unsigned char line_end = scan::line_end_byte(LINE_END_CHAR);
    *ended = false;
    for (;;) {
        const int c = FBUFNDX < FBUFBYTES ? FILE_BUFF_PTR[FBUFNDX++] : FGETBYTE();
        if (c < 0) return column;
        if (column >= until) {
            FPREVBYTE();
            return column;
        }
        if (TEXT_KIND.ends_line(c, line_end)) {
            *ended = true;
            return column;
        }
        if (c == 13 || c == 10 || (c == 8 && column == 0)) continue;
        column += c == 9 ? TEXT_KIND.tab_spaces(column) : TEXT_IS_UTF8 && c >= 0x80 ? utf8_columns_from(c) : 1;
    }
}

// The bytes of a long line's rest, read past in large reads of their own
// (the scan buffer may be in use: a search reads records too).
constexpr std::size_t PASS_READ = 64 * 1024;
std::array<unsigned char, PASS_READ> pass_buffer;

// The columns of the bytes p[0, n), which hold no line end, counted on from
// `column` as pass_columns counts them. A UTF-8 character the end of p cuts
// counts one column, its rest none.
std::int64_t columns_of(const unsigned char* p, std::size_t n, std::int64_t column) {
    const bool plain = std::memchr(p, 9, n) == nullptr && std::memchr(p, 13, n) == nullptr &&
                       std::memchr(p, 10, n) == nullptr && std::memchr(p, 8, n) == nullptr;
    if (plain) return column + (TEXT_IS_UTF8 ? utf8_width(p, n) : static_cast<std::int64_t>(n));
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        if (TEXT_IS_UTF8 && c >= 0x80) {
            const Utf8Char ch = text_char_at(p + i, n - i);
            column += ch.valid ? display_columns(ch.code) : 1;
            i += static_cast<std::size_t>(ch.length);
            continue;
        }
        ++i;
        if (c == 13 || c == 10 || (c == 8 && column == 0)) continue;
        column += c == 9 ? TEXT_KIND.tab_spaces(column) : 1;
    }
    return column;
}

// The bytes of p[0, n) up to a UTF-8 character its end cuts.
std::size_t utf8_whole_prefix(const unsigned char* p, std::size_t n) {
    for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
        if ((p[n - back] & 0xC0) == 0x80) continue;
        const bool cut = con::read_utf8(p + n - back, back, con::Utf8Rule::strict).status == con::Utf8Status::cut_short;
        return cut ? n - back : n;
    }
    return n;
}

// Where the file holds data again from `at` on (its size past the last
// data), leaving the descriptor's offset as it was.
std::int64_t data_from(std::int64_t at) {
    const off_t was = lseek(FH, 0, SEEK_CUR);
    const off_t data = lseek(FH, at, SEEK_DATA);
    if (was >= 0) lseek(FH, was, SEEK_SET);
    if (data >= 0) return std::min<std::int64_t>(data, FILESIZE);
    return errno == ENXIO ? FILESIZE : at;
}

// Passes over the rest of the line from `column` on, past its line end;
// returns its columns. Long lines cost a few large reads, not a step a byte;
// beyond COUNTED_EXACTLY bytes into the rest each byte counts a column, so
// that a line of gigabytes costs one pass of memchr.
constexpr std::int64_t COUNTED_EXACTLY = 16 * 1024 * 1024;
std::int64_t pass_to_line_end(std::int64_t column, std::int64_t* text_bytes) {
    const unsigned char line_end = scan::line_end_byte(LINE_END_CHAR);
    const std::int64_t from = reader_tell();
    std::int64_t at = from;
    *text_bytes = 0;
    for (;;) {
        // A hole of a sparse file reads as NULs, which end no line here: passed unread.
        const std::int64_t data = TEXT_KIND.nul_ends_line ? at : data_from(at);
        if (data > at) {
            column += data - at;
            at = data;
        }
        const std::int64_t room = std::min<std::int64_t>(static_cast<std::int64_t>(PASS_READ), FILESIZE - at);
        const ssize_t got = room > 0 ? pread(FH, pass_buffer.data(), static_cast<std::size_t>(room), at) : 0;
        if (got <= 0) break;
        note_read_up_to(at + got);
        const void* end = std::memchr(pass_buffer.data(), line_end, static_cast<std::size_t>(got));
        auto n = end ? static_cast<std::size_t>(static_cast<const unsigned char*>(end) - pass_buffer.data())
                     : static_cast<std::size_t>(got);
        std::size_t skip = 0;
        if (TEXT_IS_UTF8) {
            // The store before counted a character it cut as one column;
            // one this read cuts is counted with the next.
            if (at == from)
                while (skip < n && skip < 3 && (pass_buffer[skip] & 0xC0) == 0x80) ++skip;
            if (!end && n == PASS_READ) n = utf8_whole_prefix(pass_buffer.data(), n);
        }
        *text_bytes += static_cast<std::int64_t>(n);
        column = at - from < COUNTED_EXACTLY ? columns_of(pass_buffer.data() + skip, n - std::min(skip, n), column)
                                             : column + static_cast<std::int64_t>(n);
        at += static_cast<std::int64_t>(n);
        if (end) {
            ++at;
            break;
        }
    }
    reader_seek(at);
    return column;
}

// Whether a wrapped record's rows are counted as the row steps cut them: a
// line of the pager's styled text that holds styling or a tab (whose stops
// count by rows) or runs on past STRING, up to where rows start afresh anyway.
bool counts_styled_rows(const char* buff, std::size_t used, bool runs_on, std::int64_t bytes) {
    if (!rows_cut_by_shown_columns()) return false;
    if (runs_on) return bytes <= TEXT_KIND.row_restart;
    return READ_WIDENED_TAB || ansi::has_styling(reinterpret_cast<const unsigned char*>(buff), used);
}

// The columns of a line of any length that the shift passes before STRING
// starts: whole tab stops, so that the tabs STRING holds stop where they
// would. None where the text is wrapped, nor for records that STRING always
// holds whole.
std::int64_t columns_to_pass() {
    if (!TEXT_KIND.any_length() || WRAP_MODE) return 0;
    const std::int64_t shift = std::max<std::int64_t>(RECORD_SHIFT, 0);
    return shift - shift % TEXT_KIND.tab_stop;
}

int read_into(char* buff, int max_chars, bool display_line) {
    if (max_chars < 1) return -1;  // no room even for the NUL
    const std::size_t old_end = old_text_end(buff, max_chars);
    const int cap = max_chars - 1;
    const bool any_length = !display_line && TEXT_KIND.any_length();
    // A line of any length stops a tab stop short of the cap, so that no
    // tab's spaces are cut and the pass on counts its columns from there.
    const int stop = display_line ? static_cast<int>(std::min<unsigned>(display_width(), static_cast<unsigned>(cap)))
                     : any_length ? std::max(cap - TEXT_KIND.tab_stop + 1, 1)
                                  : cap;
    bool ended = false;
    std::int64_t from = 0;
    ansi::Style passed_style{};
    const std::int64_t line_start = reader_tell();
    if (const std::int64_t pass = display_line ? 0 : columns_to_pass(); pass > 0) {
        const std::int64_t before = reader_tell();
        if (TEXT_KIND.escapes_style) {
            // Escapes take no column, and the colours of what the shift passes carry on.
            const StyledPass passed = pass_styled_columns(pass);
            from = passed.at_end && passed.column == 0 ? -1 : passed.column;
            ended = passed.ended, passed_style = passed.style;
        } else {
            from = pass_columns(0, pass, &ended);
            if (from == 0 && !ended && reader_tell() == before) from = -1;  // the end of the file
        }
    }
    read_column = std::max<std::int64_t>(from, 0);
    int got = from < 0 ? -1 : ended ? 0 : read_text(reinterpret_cast<unsigned char*>(buff), cap, stop, display_line, nullptr);
    read_column = 0;
    if (from > 0 && got < 0) got = 0;
    const bool runs_on = any_length && !ended && got >= stop;
    if (runs_on && TEXT_IS_UTF8) {
        // A character the stop cuts is left to the pass on, which counts its
        // columns whole; its bytes were stored as read.
        const auto whole = static_cast<int>(utf8_whole_prefix(reinterpret_cast<unsigned char*>(buff),
                                                              static_cast<std::size_t>(got)));
        reader_seek(reader_tell() - (got - whole));
        std::memset(buff + whole, 0, static_cast<std::size_t>(got - whole));
        got = whole;
    }
    const auto used = static_cast<std::size_t>(std::max(got, 0));
    std::int64_t columns = std::max<std::int64_t>(from, 0) + stored_columns(reinterpret_cast<unsigned char*>(buff), used);
    // A line longer than the record limit's share STRING holds: on to its end.
    std::int64_t rest = 0;
    if (runs_on) columns = pass_to_line_end(columns, &rest);
    STRING_FROM = std::max<std::int64_t>(from, 0);
    RECORD_COLUMNS = columns;
    RECORD_IN_STRING = from <= 0 && rest == 0;
    if (old_end > used) std::memset(buff + used, 0, old_end - used);
    if (buff == STRING.data()) string_dirty = used, STRING_ROW_SKIP = 0, STRING_STYLE = passed_style;
    if (got < 0) {
        EOF_FLAG = 1;
        return -1;
    }
    if (display_line) {
        ++LINES_READ;
    } else if (WRAP_MODE &&
               counts_styled_rows(buff, used, runs_on, reader_tell() - line_start)) {
        LINES_READ += styled_rows_in_line(line_start, reader_tell());
        ++RCDS_READ;
    } else if (WRAP_MODE && TEXT_IS_UTF8) {
        const auto* text = reinterpret_cast<const unsigned char*>(buff);
        LINES_READ += wrapped_by_shown_columns(text, used) ? styled_row_count(text, used, display_width())
                                                           : utf8_row_count(text, used, display_width());
        ++RCDS_READ;
    } else {
        LINES_READ += WRAP_MODE ? rows_of(columns) : 1;
        ++RCDS_READ;
    }
    return 0;
}

}  // namespace

void store_line(char* buff, int max_chars, const unsigned char* text, int len) {
    if (max_chars < 1) return;
    const std::size_t old_end = old_text_end(buff, max_chars);
    const auto used = static_cast<std::size_t>(std::clamp(len, 0, max_chars - 1));
    if (text != nullptr && used > 0) std::memcpy(buff, text, used);
    if (old_end > used) std::memset(buff + used, 0, old_end - used);
    if (buff == STRING.data()) string_dirty = used, STRING_ROW_SKIP = 0, STRING_STYLE = {};
}

int string_length() { return static_cast<int>(string_dirty); }

int FGETRECORD(char* buff, int max_chars) { return read_into(buff, max_chars, false); }

int read_display_line(char* buff, int max_chars) { return read_into(buff, max_chars, true); }

int read_line_piece(unsigned char* out, int cap, std::int64_t column, bool* ended) {
    const int got = read_from_column(out, cap, column, nullptr);
    *ended = got < std::max(cap - TEXT_KIND.tab_stop + 1, 1);
    return std::max(got, 0);
}

int read_from_column(unsigned char* out, int cap, std::int64_t column, int* raw_of) {
    read_column = column;
    const int got = read_text(out, cap, std::max(cap - TEXT_KIND.tab_stop + 1, 1), false, raw_of);
    read_column = 0;
    return got;
}

int FGETLINE(char* buff, int max_chars) {
    if (!WRAP_MODE) return FGETRECORD(buff, max_chars);
    if (rows_cut_by_shown_columns()) return long_line_next_row(buff, max_chars);
    if (TEXT_IS_UTF8) return utf8_next_row(buff, max_chars);
    if (TEXT_KIND.row_restart > 0) return long_line_next_row(buff, max_chars);
    return read_into(buff, max_chars, true);
}

}  // namespace vyk

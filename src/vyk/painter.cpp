#include "vyk/painter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "toolkit/draw.h"
#include "vyk/position.h"
#include "vyk/ansi/line_pieces.h"
#include "vyk/reader.h"
#include "vyk/reader_place.h"
#include "vyk/screen_size.h"
#include "vyk/search.h"
#include "vyk/services.h"
#include "vyk/shown_search.h"
#include "vyk/styled_row.h"
#include "vyk/utf8_text.h"

namespace vyk {

std::size_t title_room() { return SCREEN_WIDTH > 32 ? SCREEN_WIDTH - 32 : 0; }

std::string title_text(std::size_t room) {
    if (NAMED_FILES.empty() || FILE_NUM < 1 || FILE_NUM > static_cast<int>(NAMED_FILES.size())) return TITLE;
    std::string name = NAMED_FILES[static_cast<std::size_t>(FILE_NUM - 1)].shown;
    // A control byte in a name would move the cursor or ring the bell.
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    if (name.size() <= room) return name;
    if (room <= 3) return "";
    return "..." + name.substr(name.size() - (room - 3));
}

namespace {

// Whether the record the last read left in STRING holds the search text.
bool record_holds_search_text() {
    return record_holds_search(reinterpret_cast<const unsigned char*>(STRING.data()),
                               static_cast<std::size_t>(string_length()));
}

void bios_scroll(unsigned char service, unsigned char numlines) {
    REGS.h.ah = service;
    REGS.h.al = numlines;
    REGS.h.ch = static_cast<unsigned char>(TOP);
    REGS.h.cl = static_cast<unsigned char>(LEFT);
    REGS.h.dh = static_cast<unsigned char>(BOTTOM - 2);
    REGS.h.dl = static_cast<unsigned char>(RIGHT - 2);
    REGS.h.bh = LOW_INTEN;
    con::INT86(0x10, &REGS, &REGS);
}

// Whether the reader stands at a record's start.
bool at_record_start() {
    const int c = FPREVBYTE();
    if (c < 0) return true;
    FGETBYTE();
    return TEXT_KIND.ends_line(c, LINE_END_CHAR);
}

}  // namespace

void use_text_colours() { con::TEXTATTR(T_COL | (BG_COL << 4)); }

void clear_area(int l, int t, int r, int b) {
    const con::ScreenSize size = con::screen_size();
    con::WINDOW(std::max(l, 1), std::max(t, 1), std::min(r, size.cols), std::min(b, size.rows));
    con::CLRSCR();
    con::WINDOW(1, 1, size.cols, size.rows);
}

void warn_in_window(const char* message) {
    con::SOUND(800);
    con::DELAY(100);
    con::NOSOUND();
    write_in_window(message);
}

void write_in_window(const char* message) {
    con::GOTOXY(static_cast<int>(LEFT) + 1, static_cast<int>(TOP) + 1);
    con::TEXTATTR(HIGH_INTEN);
    // A screen narrower than the message cuts it, as the status row's are.
    con::CPRINTF("%.*s", static_cast<int>(SCREEN_WIDTH), message);
}

void DRAWBOX() {
    con::TEXTATTR(LOW_INTEN);
    clear_area(static_cast<int>(LEFT), static_cast<int>(TOP), static_cast<int>(RIGHT), static_cast<int>(BOTTOM));
    con::GOTOXY(1, 1);
    con::TEXTBACKGROUND(15);
    con::CLREOL();
    con::TEXTCOLOR(4);
    con::GOTOXY(2, 1);
    con::CPRINTF("Line: (     )");
    con::TEXTCOLOR(1);
    tk::CENTER(title_text(title_room()).c_str(), 1);
    con::TEXTBACKGROUND(BG_COL);
    con::TEXTATTR(HIGH_INTEN);
}

void SHOW_LINE_NUM() {
    if (in_pager()) return show_pager_position();
    if (LINE_NUMBER == -1)
        std::snprintf(STRING1, sizeof STRING1, "     ");
    else
        std::snprintf(STRING1, sizeof STRING1, "%5lld", static_cast<long long>(LINE_NUMBER));
    con::TEXTCOLOR(0);
    con::TEXTBACKGROUND(15);
    con::GOTOXY(9, 1);
    con::CPUTS(STRING1);
    park_cursor();
    con::TEXTBACKGROUND(BG_COL);
}

void ADJUST_LINE_NUMBER(int amount) {
    if (LINE_NUMBER == -1) return note_unnumbered_move(amount);
    LINE_NUMBER += amount;
    if (LINE_NUMBER < 1) LINE_NUMBER = 1;
}

void SCROLL_UP(unsigned char numlines) { bios_scroll(0x06, numlines); }
void SCROLL_DN(unsigned char numlines) { bios_scroll(0x07, numlines); }

namespace {

// Where the record on hand shows the search text, when the painter shows
// it reversed rather than the whole record in FOUND_ATTR.
std::vector<TextSpan> found_in_record;

// The shown columns of an unwrapped line that the shift passes in STRING,
// and the blanks before STRING's first character where the columns passed
// before it ended inside a wide character.
std::size_t shifted_skip() {
    return WRAP_MODE ? 0 : static_cast<std::size_t>(std::max<std::int64_t>(LEFT_RELATIVE_POS - STRING_FROM, 0));
}
std::size_t shifted_lead() {
    return WRAP_MODE ? 0 : static_cast<std::size_t>(std::clamp<std::int64_t>(STRING_FROM - LEFT_RELATIVE_POS, 0, 1));
}
std::size_t row_width() { return std::min<std::size_t>(SCREEN_WIDTH, con::MAX_SCREEN_COLS) - shifted_lead(); }

// One row of UTF-8 text: the characters of STRING that start in bytes
// [from, to), shifted left by LEFT_RELATIVE_POS columns when not wrapped.
void put_utf8_row(std::size_t from, std::size_t to) {
    const auto* text = reinterpret_cast<const unsigned char*>(STRING.data());
    const auto n = static_cast<std::size_t>(string_length());
    const std::size_t start = char_start_from(text, n, from);
    const std::vector<GlyphCell> cells =
        utf8_cells(text + start, n - start, to > start ? to - start : 0, shifted_skip(), row_width());
    if (cells.empty()) return;
    const auto attr = static_cast<unsigned char>(con::GETATTR());
    unsigned char row[2 * con::MAX_SCREEN_COLS];
    for (std::size_t i = 0; i < cells.size(); ++i) {
        row[2 * i] = cells[i].glyph;
        row[2 * i + 1] = cells[i].invalid ? swapped_colours(attr) : attr;
    }
    const int left = static_cast<int>(LEFT) + 1 + static_cast<int>(shifted_lead());
    con::PUTTEXT(left, CURRENT_ROW, left + static_cast<int>(cells.size()) - 1, CURRENT_ROW, row);
}

// Clears the row CURRENT_ROW and puts the cursor at its start.
void begin_row() {
    clear_area(static_cast<int>(LEFT) + 1, CURRENT_ROW, static_cast<int>(RIGHT) - 1, CURRENT_ROW);
    con::GOTOXY(static_cast<int>(LEFT) + 1, CURRENT_ROW);
}

// UTF-8 text: one row shifted, or wrapped rows broken where the reader's line
// steps break them.
void display_utf8_line() {
    const auto* text = reinterpret_cast<const unsigned char*>(STRING.data());
    const auto n = static_cast<std::size_t>(string_length());
    std::size_t index = 0;
    for (;;) {
        begin_row();
        const std::size_t to = WRAP_MODE ? utf8_row_end(text, n, index, SCREEN_WIDTH) : STRING.size();
        put_utf8_row(index, to);
        ++CURRENT_ROW;
        ++LINES_DISPLAYED;
        index = to;
        if (index >= n || CURRENT_ROW >= static_cast<int>(BOTTOM)) break;
    }
}

// A line of styled text: one row, shifted by shown columns, or a row the
// reader's wrapped steps gave.
void display_styled_line() {
    begin_row();
    const std::size_t skip = WRAP_MODE ? STRING_ROW_SKIP : shifted_skip();
    unsigned char row[2 * con::MAX_SCREEN_COLS];
    const std::size_t cells = styled_cells(reinterpret_cast<const unsigned char*>(STRING.data()),
                                           static_cast<std::size_t>(string_length()), skip, row_width(),
                                           found_in_record, row, STRING_STYLE);
    const int left = static_cast<int>(LEFT) + 1 + static_cast<int>(shifted_lead());
    if (cells > 0) con::PUTTEXT(left, CURRENT_ROW, left + static_cast<int>(cells) - 1, CURRENT_ROW, row);
    ++CURRENT_ROW;
    ++LINES_DISPLAYED;
}

}  // namespace

void DISPLAY_LINE() {
    LINES_DISPLAYED = 0;
    if (TEXT_KIND.escapes_style &&
        (!found_in_record.empty() || STRING_ROW_SKIP > 0 || STRING_STYLE != ansi::Style{} ||
         ansi::has_styling(reinterpret_cast<const unsigned char*>(STRING.data()), static_cast<std::size_t>(string_length()))))
        return display_styled_line();
    if (TEXT_IS_UTF8 == 1) return display_utf8_line();
    std::size_t index = shifted_skip();
    const std::size_t width = SCREEN_WIDTH;
    char row_text[con::MAX_SCREEN_COLS + 1];
    for (;;) {
        begin_row();
        const char* from = STRING.data() + std::min(index, STRING.size() - 1);
        const std::size_t rest = std::strlen(from);
        const std::size_t n = std::min({rest, width, sizeof row_text - 1});
        std::memcpy(row_text, from, n);
        row_text[n] = '\0';
        con::CPUTS(row_text);
        ++CURRENT_ROW;
        ++LINES_DISPLAYED;
        if (rest <= width) break;
        index += width;
        if (WRAP_MODE == 0 || CURRENT_ROW >= static_cast<int>(BOTTOM)) break;
    }
}

void FILL_WINDOW() {
    con::TEXTATTR(LOW_INTEN);
    clear_area(static_cast<int>(LEFT) + 1, static_cast<int>(TOP) + 1, static_cast<int>(RIGHT) - 1,
               static_cast<int>(BOTTOM) - 1);
    CURRENT_ROW = static_cast<int>(TOP) + 1;
    WINDOW_TOP_AT = reader_tell();
    ++WINDOW_FILLS;
    SCREEN_RCDS = 0;
    SCREEN_LINES = 0;
    WIDEST_ON_VIEW = 0;
    const ShownReads shown;
    // Wrapped lines of any length are painted row by row, so that the
    // window may start and end inside one.
    const bool by_rows = WRAP_MODE && TEXT_KIND.row_restart > 0;
    while (SCREEN_LINES < window_height()) {
        const bool starts_record = !by_rows || SCREEN_LINES == 0 || at_record_start();
        if ((by_rows ? FGETLINE(STRING.data(), STRING_SIZE) : FGETRECORD(STRING.data(), STRING_SIZE)) == -1) break;
        SCREEN_RCDS += starts_record;
        WIDEST_ON_VIEW = std::max(WIDEST_ON_VIEW, RECORD_COLUMNS);
        const bool found = SEARCH_FLAG == 2 && record_holds_search_text();
        // Styled text keeps its colours where it was found, the found text
        // itself reversed.
        if (found && TEXT_KIND.escapes_style) {
            const SearchedText text = searched_text(reinterpret_cast<const unsigned char*>(STRING.data()),
                                                    static_cast<std::size_t>(string_length()));
            search_matches(text.data, text.size, found_in_record);
        }
        if (found && !TEXT_KIND.escapes_style)
            con::TEXTATTR(FOUND_ATTR);
        else
            use_text_colours();
        DISPLAY_LINE();
        found_in_record.clear();
        SCREEN_LINES += LINES_DISPLAYED;
    }
}

}  // namespace vyk

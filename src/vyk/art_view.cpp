/*
 * Shows a file as a grid of coloured cells and moves a window over it. take_art decides whether
 * the file just opened is art, sets the screen's blink and letter width for it and fills the one
 * art object; drop_art puts both back and empties it. In between, ART_SHOWFILE turns a key or a
 * search hit into a new top row and sideways shift, and paint draws the rows from there. The
 * functions that move and paint use the art object unchecked, so callers ask art_on_view first.
 * The sideways shift is the pager's shared LEFT_RELATIVE_POS, not part of the object.
 */
#include "vyk/art_view.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "vyk/ansi/art.h"
#include "vyk/ansi/sauce.h"
#include "vyk/movement.h"
#include "vyk/pager_settings.h"
#include "vyk/painter.h"
#include "vyk/reader.h"
#include "vyk/reader_place.h"
#include "vyk/search.h"
#include "vyk/spool_follow.h"
#include "vyk/styled_row.h"

namespace vyk {

namespace {

// Reads with pread, which leaves FH's own position alone, and goes on after a short read. A result
// below n means the end of the file or an error.
std::size_t read_at(std::uint64_t offset, unsigned char* buf, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = pread(FH, buf + done, n - done, static_cast<off_t>(offset + done));
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

struct ArtOnView {
    ArtOnView(ansi::ArtOptions o, std::uint64_t end) : options(o), content_end(end), rows(o, read_at, end) {}
    ansi::ArtOptions options;
    bool eight_dot_letters = false;
    std::uint64_t content_end;
    ansi::ArtRows rows;
    std::uint64_t top = 0;
    bool bright_backgrounds = false;  // the screen's mode, as the art on it asks
    // The cells the found text drew, shown reversed by the search's paint.
    std::vector<std::pair<std::uint64_t, int>> found;
};
std::unique_ptr<ArtOnView> art;

bool named_as_art(const std::string& name) {
    if (name.size() < 4) return false;
    std::string end = name.substr(name.size() - 4);
    for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ".ans";
}

std::optional<ansi::Sauce> sauce_of_file() {
    if (FILESIZE <= 0) return std::nullopt;
    const auto size = static_cast<std::uint64_t>(FILESIZE);
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(size, ansi::SAUCE_TAIL_MAX));
    std::vector<unsigned char> tail(n);
    if (read_at(size - n, tail.data(), n) != n) return std::nullopt;
    return ansi::read_sauce(tail.data(), n, size);
}

// INT 10h AX=1003h: bit 7 of an attribute as blink (BL 1) or as the bright
// half of the background (BL 0).
void set_blink(bool blink) {
    REGS.x.ax = 0x1003;
    REGS.h.bl = blink ? 1 : 0;
    con::INT86(0x10, &REGS, &REGS);
}

// The letters' width SAUCE asks for, the VGA's 9 dots when it asks none;
// art with no record was drawn for 8, as its renderers draw it.
int letter_width(const std::optional<ansi::Sauce>& sauce) {
    if (!sauce) return con::LETTER_WIDTH_EIGHT;
    return sauce->letter_spacing() == ansi::LetterSpacing::eight ? con::LETTER_WIDTH_EIGHT : con::LETTER_WIDTH_NINE;
}

// Calls the BIOS only on a change, so bright_backgrounds must match the screen's real mode from
// the moment the art is taken.
void show_bright_backgrounds(bool on) {
    if (on == art->bright_backgrounds) return;
    set_blink(!on);
    art->bright_backgrounds = on;
}

// The cells of the last hit stay in the list after the search; the flag keeps them from showing
// reversed on later paints.
bool found_at(std::uint64_t row, int col) {
    return SEARCH_FLAG == 2 && std::find(art->found.begin(), art->found.end(), std::pair{row, col}) != art->found.end();
}

int rows_in_window() { return std::max(window_height(), 1); }
int widest_shift() { return std::max(art->rows.width() - static_cast<int>(SCREEN_WIDTH), 0); }
bool has_row(std::uint64_t k) {
    std::vector<ansi::ArtCell> cells;
    return art->rows.row(k, cells);
}

void paint() {
    con::TEXTATTR(0x07);
    clear_area(static_cast<int>(LEFT) + 1, static_cast<int>(TOP) + 1, static_cast<int>(RIGHT) - 1,
               static_cast<int>(BOTTOM) - 1);
    // The shift may be too large after a change of screen size. Art 100 wide on an 80-column
    // screen allows 20 at most, so 30 becomes 20 and all 80 columns are filled.
    LEFT_RELATIVE_POS = std::clamp(LEFT_RELATIVE_POS, 0, widest_shift());
    const int shown = std::min<int>(static_cast<int>(SCREEN_WIDTH), art->rows.width() - LEFT_RELATIVE_POS);
    std::vector<ansi::ArtCell> cells;
    unsigned char row[2 * con::MAX_SCREEN_COLS];
    const int left = static_cast<int>(LEFT) + 1;
    for (int i = 0; i < window_height() && shown > 0; ++i) {
        const std::uint64_t k = art->top + static_cast<std::uint64_t>(i);
        bool ice = false;
        if (!art->rows.row(k, cells, &ice)) break;
        // One mode for the screen: the one its top row was drawn in.
        if (i == 0) show_bright_backgrounds(ice);
        for (int j = 0; j < shown; ++j) {
            const int col = LEFT_RELATIVE_POS + j;
            const ansi::ArtCell& c = cells[static_cast<std::size_t>(col)];
            row[2 * j] = c.glyph;
            row[2 * j + 1] = found_at(k, col) ? swapped_colours(c.attr) : c.attr;
        }
        const int y = static_cast<int>(TOP) + 1 + i;
        con::PUTTEXT(left, y, left + shown - 1, y, row);
    }
    LINE_NUMBER = static_cast<std::int64_t>(art->top) + 1;
    SHOW_LINE_NUM();
}

// Feeds run the art's bytes from its offset up to offset.
void run_to(ansi::ArtInterpreter& run, std::uint64_t offset) {
    std::vector<unsigned char> chunk(ansi::ArtRows::CHUNK);
    // Stops short of the SAUCE record, whose bytes are not drawing.
    offset = std::min(offset, art->content_end);
    // Starts from the run's checkpoint, so a second call with a larger offset carries on where the
    // first stopped.
    for (std::uint64_t at = run.checkpoint().offset; at < offset && !run.ended();) {
        const std::size_t got = read_at(at, chunk.data(), static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), offset - at)));
        if (got == 0) break;
        run.feed(chunk.data(), got);
        at += got;
    }
}

// The search leaves the reader behind the record holding the text: the
// first match in that record is the hit.
std::uint64_t hit_offset() {
    const std::int64_t end = reader_tell();
    if (FPREVRECORD() == -1) return 0;
    const std::int64_t start = reader_tell();
    // The step back was only to find the record's start; the reader returns to where the search
    // left it.
    reader_seek(end);
    std::vector<unsigned char> record(static_cast<std::size_t>(end - start));
    const std::size_t n = read_at(static_cast<std::uint64_t>(start), record.data(), record.size());
    const auto* pat = reinterpret_cast<const unsigned char*>(SEARCH_ARG.data());
    const int at = SEARCH(pat, static_cast<int>(std::strlen(SEARCH_ARG.data())), record.data(), static_cast<int>(n));
    // A negative index, no match in the record, gives the record's start. A record at 500 with the
    // match at index 12 gives 512.
    return static_cast<std::uint64_t>(start + std::max(at, 0));
}

// Where the art's cursor stands at the found text, and the cells its bytes draw.
void centre_on_hit() {
    // A separate run from the first byte, its rows thrown away: a byte's offset does not tell its
    // row, since escapes move the cursor.
    ansi::ArtInterpreter run(art->options, [](std::uint64_t, const ansi::ArtCell*) {});
    const std::uint64_t at = hit_offset();
    run_to(run, at);
    const std::uint64_t row = run.checkpoint().row;
    art->found.clear();
    // Watching begins only now, so the cells recorded are those drawn by the hit's own bytes, not
    // by the art before it.
    run.watch_drawing([](std::uint64_t r, int col) { art->found.emplace_back(r, col); });
    run_to(run, at + std::strlen(SEARCH_ARG.data()));
    const auto half = static_cast<std::uint64_t>(rows_in_window() / 2);
    // In a window of 24 rows a hit on row 100 puts row 88 on top; one on row 5 would go below
    // zero, so the top is 0.
    art->top = row > half ? row - half : 0;
}

void shift_to(int column) { LEFT_RELATIVE_POS = std::clamp(column, 0, widest_shift()); }
void shift_half(int direction) { shift_to(LEFT_RELATIVE_POS + direction * static_cast<int>(SCREEN_WIDTH / 2)); }
// Left and Right: five columns; with Shift, half a screen, as on text.
void shift_by(int direction) {
    if ((con::KEYBOARD_FLAGS().load() & 0x03) != 0) return shift_half(direction);
    shift_to(LEFT_RELATIVE_POS + direction * 5);
}

// Moves only if the new top row exists, so the last page may be partly empty: of 100 rows in a
// 24-row window, top 72 goes to 96, and 96 stays.
void page_down(std::uint64_t rows) {
    if (has_row(art->top + rows)) art->top += rows;
}

void to_end() {
    const std::uint64_t n = art->rows.count();
    const auto h = static_cast<std::uint64_t>(rows_in_window());
    art->top = n > h ? n - h : 0;
    LEFT_RELATIVE_POS = 0;
}

}  // namespace

void take_art(const NamedFile* named) {
    // Comes first, so that modes set for the art before are undone even when the new file is text.
    drop_art();
    if (!named) return;
    const bool pipe = named->spool != nullptr;
    const std::optional<ansi::Sauce> sauce = pipe ? std::nullopt : sauce_of_file();
    const bool is_art = PAGER_SETTINGS.art || named_as_art(named->path) || (sauce && sauce->is_character());
    if (!is_art) return;
    // Art on a pipe is all of it: a key cuts the wait short.
    if (pipe) follow_the_spool(true);
    ansi::ArtOptions options;
    if (sauce && sauce->width() > 0) options.width = std::min(sauce->width(), ansi::ArtInterpreter::WIDTH_LIMIT);
    options.ice = sauce && sauce->ice_colours();
    // A pipe's spool may still be growing if a key cut the wait short, so its end is left open and
    // the reads find it by running short.
    const std::uint64_t end = sauce ? sauce->content_end : pipe ? UINT64_MAX : static_cast<std::uint64_t>(FILESIZE);
    art = std::make_unique<ArtOnView>(options, end);
    // Set outright, not through show_bright_backgrounds, whose compare needs a known starting
    // mode.
    set_blink(!options.ice);
    art->bright_backgrounds = options.ice;
    art->eight_dot_letters = letter_width(sauce) == con::LETTER_WIDTH_EIGHT;
    con::set_letter_width(letter_width(sauce));
}

bool art_on_view() { return art != nullptr; }

void drop_art() {
    if (!art) return;
    if (art->bright_backgrounds) set_blink(true);
    if (art->eight_dot_letters) con::set_letter_width(con::LETTER_WIDTH_NINE);
    art.reset();
}

void ART_SHOWFILE() {
    const auto h = static_cast<std::uint64_t>(rows_in_window());
    // A hit comes before the keys, so a scan code left from the find cannot move the window.
    if (SEARCH_FLAG == 2) return centre_on_hit(), paint();
    switch (SCANCODE) {
        case con::key::scan::HOME:
            art->top = 0;
            LEFT_RELATIVE_POS = 0;
            rewind_reader();
            return paint();
        case con::key::scan::END: return to_end(), paint();
        case con::key::scan::PGUP: art->top = art->top > h ? art->top - h : 0; return paint();
        case con::key::scan::PGDN: return page_down(h), paint();
        case con::key::scan::UP:
            if (art->top > 0) --art->top;
            return paint();
        case con::key::scan::DOWN: return page_down(1), paint();
        case con::key::scan::LEFT: return shift_by(-1), paint();
        case con::key::scan::RIGHT: return shift_by(+1), paint();
        case con::key::scan::CTRL_HOME: return shift_to(0), paint();
        case con::key::scan::CTRL_END: return shift_to(widest_shift()), paint();
        case con::key::scan::CTRL_LEFT: return shift_half(-1), paint();
        case con::key::scan::CTRL_RIGHT: return shift_half(+1), paint();
        default: break;
    }
    // Reached when the scan code names no move. With a key that is neither of these, the window is
    // painted where it stands.
    if (CHARCODE == con::key::chr::ENTER || CHARCODE == con::key::chr::SPACE) {
        if (CHARCODE == con::key::chr::ENTER) LEFT_RELATIVE_POS = 0;
        page_down(h);
    }
    paint();
}

void repaint_art() { paint(); }

}  // namespace vyk

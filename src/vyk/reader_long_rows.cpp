// Wrapped rows of lines of any length. Rows run from a line's start, but in
// a line that began more than one restart back they start afresh at each
// multiple of the restart: where a row starts is then known from at most two
// restarts of bytes before it, read in one go into the scan buffer.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "console/utf8.h"
#include "vyk/reader.h"
#include "vyk/reader_place.h"
#include "vyk/reader_steps.h"
#include "vyk/ansi/escape.h"
#include "vyk/ansi/line_pieces.h"
#include "vyk/scan/scan.h"
#include "vyk/styled_row.h"

namespace vyk {

namespace {

static_assert(2 * ROW_RESTART <= static_cast<std::int64_t>(SCAN_BUFF_SIZE));

// Never more than half the scan buffer: two restarts are read in one go.
std::int64_t restart() { return std::min<std::int64_t>(TEXT_KIND.row_restart, SCAN_BUFF_SIZE / 2); }

// The file's bytes [from, to) in the scan buffer (free outside a search):
// how many of them a read delivered.
std::int64_t read_back(std::int64_t from, std::int64_t to) {
    if (!SCAN_BUFF_PTR || to <= from) return 0;
    const ssize_t got = pread(FH, SCAN_BUFF_PTR.get(), static_cast<std::size_t>(to - from), from);
    return got > 0 ? got : 0;
}

// Offset of the last line end in the file's bytes [from, to), of which the
// scan buffer holds `got` from offset `base` on, or -1.
std::int64_t last_line_end_in(std::int64_t base, std::int64_t got, std::int64_t from, std::int64_t to) {
    const std::int64_t lo = std::clamp<std::int64_t>(from - base, 0, got);
    const std::int64_t hi = std::clamp<std::int64_t>(to - base, lo, got);
    const unsigned char* p = SCAN_BUFF_PTR.get() + lo;
    const auto n = static_cast<std::size_t>(hi - lo);
    const void* at = memrchr(p, LINE_END_CHAR, n);
    if (TEXT_KIND.nul_ends_line) {
        const void* nul = memrchr(p, 0, n);
        if (at == nullptr || (nul != nullptr && nul > at)) at = nul;
    }
    return at == nullptr ? -1 : base + lo + (static_cast<const unsigned char*>(at) - p);
}

// Whether rows start afresh at the restart b: no line end in the restart
// before it. The answer for the last b asked is kept, as rows read on ask
// for the same one again and again.
bool restarts_at(std::int64_t b) {
    static std::int64_t asked = -1, opening = -1, size = -1, every = -1;
    static bool answer = false;
    if (b <= 0) return false;
    if (b == asked && opening == READER_OPENINGS && FILESIZE == size && every == restart()) return answer;
    const std::int64_t from = std::max<std::int64_t>(b - restart(), 0);
    const std::int64_t got = read_back(from, b);
    asked = b, opening = READER_OPENINGS, size = FILESIZE, every = restart();
    answer = got == b - from && from > 0 && last_line_end_in(from, got, from, b) < 0;
    return answer;
}

// Where rows start afresh for the restart b: at b, or in UTF-8 text behind
// the character b falls inside (a byte that is no UTF-8 stands alone).
std::int64_t restart_point(std::int64_t b) {
    static std::int64_t asked = -1, opening = -1, size = -1, every = -1, answer = -1;
    // Restarts closer than a character's length would pass each other.
    if (!TEXT_IS_UTF8 || b <= 0 || restart() < 4) return b;
    if (b == asked && opening == READER_OPENINGS && FILESIZE == size && every == restart()) return answer;
    asked = b, opening = READER_OPENINGS, size = FILESIZE, every = restart(), answer = b;
    const std::int64_t from = std::max<std::int64_t>(b - 3, 0);
    unsigned char around[6];
    const ssize_t got = pread(FH, around, sizeof around, from);
    for (std::int64_t lead = b - 1; lead >= from && lead - from < got; --lead) {
        const unsigned char* p = around + (lead - from);
        if ((*p & 0xC0) == 0x80) continue;
        const con::Utf8Sequence c = con::read_utf8(p, static_cast<std::size_t>(got - (lead - from)), con::Utf8Rule::strict);
        if (c.status == con::Utf8Status::valid && lead + static_cast<std::int64_t>(c.length) > b)
            answer = lead + static_cast<std::int64_t>(c.length);
        break;
    }
    return answer;
}

// Where the rows holding the byte at `t` are counted from: the line's start,
// or the last restart before t when the line began before the one before it.
std::int64_t rows_start_for(std::int64_t t) {
    // The rest of a character that a restart falls inside belongs to the rows before.
    if (const std::int64_t at = t / restart() * restart(); t < restart_point(at)) t = at - 1;
    const std::int64_t b = t / restart() * restart();
    const std::int64_t from = std::max<std::int64_t>(b - restart(), 0);
    const std::int64_t got = read_back(from, t);
    const std::int64_t end = last_line_end_in(from, got, from, t);
    if (end >= 0) return end + 1;
    return from == 0 ? 0 : restart_point(b);
}

// Another buffer than STRING for the rows passed over.
std::array<char, STRING_SIZE> passed_row;

// What a row of styled text takes over from the row before in its line: the
// carry of styled_row_cut. Tabs stop by the row's own columns, so nothing
// else passes on. A line's first row, or one after a restart, takes nothing.
struct RowState {
    StyledRowCarry carry;
};

// The stored characters of a styled row, where each came from, and how the
// read ended.
struct StyledRowText {
    std::array<unsigned char, STRING_SIZE> text{};
    std::array<int, STRING_SIZE> raw_of{};
};
StyledRowText styled_text;

// Whether the byte before the position ended a line.
bool after_line_end() {
    const int c = FPREVBYTE();
    if (c < 0) return false;
    FGETBYTE();
    return TEXT_KIND.ends_line(c, LINE_END_CHAR);
}

// A row of styled text from its start, cut by shown columns, its colours
// taken from the row before; state becomes the next row's. Plain text comes to the rows the display line reads give.
int styled_row_from(char* buff, int max_chars, RowState& state) {
    const std::int64_t at = reader_tell();
    StyledRowText& r = styled_text;
    // Most rows end within a short read; a row cut from one ends as it would
    // in the longest read when the escapes before it cannot reach the read's end.
    const int caps[] = {std::min<int>(STRING_SIZE - 1, static_cast<int>(display_width()) + 2 * ansi::CSI_LIMIT),
                        STRING_SIZE - 1};
    std::size_t n = 0;
    StyledRowCut cut;
    for (const int cap : caps) {
        reader_seek(at);
        const int got = read_from_column(r.text.data(), cap, 0, r.raw_of.data());
        if (got < 0) {
            store_line(buff, max_chars, nullptr, 0);
            EOF_FLAG = 1;
            return -1;
        }
        n = static_cast<std::size_t>(got);
        cut = styled_row_cut(r.text.data(), n, state.carry, display_width(), r.raw_of.data());
        const bool read_all = got < std::max(cap - TEXT_KIND.tab_stop + 1, 1);
        if (read_all || cut.next + ansi::CSI_LIMIT <= n) break;
    }
    const RowState was = state;
    if (cut.next < n) {
        reader_seek(at + r.raw_of[cut.next]);
        state = {cut.carry};
    } else if (after_line_end() || reader_tell() >= FILESIZE) {
        state = {};
    } else {
        // STRING is full before the row is: the next row goes on from here.
        state = {{0, cut.carry.style}};
    }
    store_line(buff, max_chars, r.text.data(), static_cast<int>(cut.next));
    if (buff == STRING.data()) STRING_ROW_SKIP = was.carry.skip, STRING_STYLE = was.carry.style;
    ++LINES_READ;
    return 0;
}

// A row start the last step found or the last read ended at, for the file
// as it was then; reads from anywhere else begin at the row holding their
// place, so that every read keeps to the rows that steps back find.
struct KnownRowStart {
    std::int64_t at = -1, opening = -1, size = -1, every = -1;
    unsigned width = 0;
    int tabs = 0;
    bool styled = false;
    RowState state;

    bool is(std::int64_t offset) const {
        return offset == at && opening == READER_OPENINGS && size == FILESIZE && every == restart() &&
               width == display_width() && tabs == TEXT_KIND.tab_stop && styled == TEXT_KIND.escapes_style;
    }
    void note(std::int64_t offset, const RowState& row) {
        at = offset, opening = READER_OPENINGS, size = FILESIZE, every = restart();
        width = display_width(), tabs = TEXT_KIND.tab_stop, styled = TEXT_KIND.escapes_style;
        state = row;
    }
};
KnownRowStart known_row;

// One row from a row start, up to the first restart it meets: the next one
// when rows start afresh there, else the one after, where they do if the
// row reaches it (the restart before it then holds no line end).
int row_from_its_start(char* buff, int max_chars, RowState& state) {
    const std::int64_t at = reader_tell();
    const std::int64_t next = (at / restart() + 1) * restart();
    const bool restarting = restarts_at(next);
    ROW_RAW_LIMIT = restart_point(restarting ? next : next + restart());
    const int r = TEXT_KIND.escapes_style ? styled_row_from(buff, max_chars, state) : read_display_line(buff, max_chars);
    if (restarting && reader_tell() == ROW_RAW_LIMIT) state = {};
    ROW_RAW_LIMIT = INT64_MAX;
    return r;
}

// The start of the last row that starts at or before the byte at t, and
// what that row takes over from the one before.
std::int64_t row_holding(std::int64_t t, RowState& state) {
    std::int64_t row = rows_start_for(t);
    state = {};
    reader_seek(row);
    const int lines = LINES_READ;
    for (RowState next;;) {
        if (row_from_its_start(passed_row.data(), STRING_SIZE, next) < 0) break;
        const std::int64_t after = reader_tell();
        if (after > t || after == row) break;
        row = after;
        state = next;
    }
    LINES_READ = lines;
    return row;
}

}  // namespace

int long_line_next_row(char* buff, int max_chars) {
    const std::int64_t at = reader_tell();
    RowState state;
    if (known_row.is(at))
        state = known_row.state;
    else if (at > 0 && at < FILESIZE)
        reader_seek(row_holding(at, state));
    const int r = row_from_its_start(buff, max_chars, state);
    // A buffer narrower than the rows cut this one short of its end.
    // (Styled rows are read into a buffer of their own.)
    if (r == 0 && (TEXT_KIND.escapes_style || max_chars > static_cast<int>(display_width()) + TEXT_KIND.tab_stop))
        known_row.note(reader_tell(), state);
    return r;
}

int long_line_prev_row() {
    if (FPREVBYTE() < 0) {
        START_OF_FILE = 1;
        return -1;
    }
    // The row wanted is the last that starts at or before the byte stepped
    // back over.
    RowState state;
    const std::int64_t row = row_holding(reader_tell(), state);
    reader_seek(row);
    known_row.note(row, state);
    ++LINES_READ;
    return 0;
}

int styled_rows_in_line(std::int64_t from, std::int64_t to) {
    // A line in the loaded block with neither escapes nor overstrikes (tabs
    // or UTF-8 most often): counted from its bytes, as a search meets
    // thousands of them.
    const std::int64_t block = FBUFBLOCK * BLOCK_SIZE;
    if (from >= block && to <= block + FBUFBYTES && reader_tell() == to) {
        const unsigned char* raw = FILE_BUFF_PTR.get() + (from - block);
        const auto n = static_cast<std::size_t>(to - from);
        if (!ansi::has_styling(raw, n)) return plain_row_count(raw, n, display_width(), TEXT_KIND.tab_stop);
    }
    reader_seek(from);
    const int lines = LINES_READ;
    int rows = 0;
    // No restart falls inside a line no longer than the restart: the rows
    // run from its start, and the scan's buffer, perhaps in use, stays unread.
    for (RowState state; reader_tell() < to; ++rows) {
        const std::int64_t at = reader_tell();
        if (styled_row_from(passed_row.data(), STRING_SIZE, state) < 0 || reader_tell() == at) break;
    }
    LINES_READ = lines;
    reader_seek(to);
    return std::max(rows, 1);
}

}  // namespace vyk

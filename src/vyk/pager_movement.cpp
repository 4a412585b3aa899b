/*
 * Moves the window by lines, to a numbered line, to a percentage or to the last screen. A move
 * places the reader where the new top line starts, brings LINE_NUMBER up to date and repaints from
 * there, which leaves the reader after the last line shown. Moves by a count therefore go back to
 * the window's top first. LINE_NUMBER is -1 where the number is not known.
 */
#include "vyk/pager_movement.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "console/keys.h"
#include "vyk/movement.h"
#include "vyk/painter.h"
#include "vyk/reader.h"
#include "vyk/reader_place.h"
#include "vyk/scan/byte_scan.h"
#include "vyk/scan/scan.h"
#include "vyk/screen_size.h"

namespace vyk {

namespace {

// Counts wider than any window are as far as a step may go at once.
int as_steps(std::int64_t n) { return static_cast<int>(std::min<std::int64_t>(n, INT_MAX / 2)); }

void place_at(std::int64_t offset) {
    place_reader(offset / BLOCK_SIZE, static_cast<int>(offset % BLOCK_SIZE), offset == 0 ? 1 : 0, 0);
}

void repaint_from_reader() {
    FILL_WINDOW();
    SHOW_LINE_NUM();
}

// Reads n lines on, then a window more to learn whether rows would stay empty below the file's
// end. If so, the steps back outnumber the lines just read and moved shrinks by the difference:
// with 20 rows, n = 10 and 15 lines left, 10 + 15 - 20 = 5.
void lines_down(int n) {
    if (EOF_FLAG == 1) return;
    if (!back_to_window_top()) return;
    const std::int64_t top = reader_tell();
    const int start = START_OF_FILE;
    read_on(n);
    int moved = LINES_READ;
    read_on(window_height());
    if (LINES_READ < window_height()) {
        // The end came within a window: it shows the last screen.
        const int below = LINES_READ;
        step_back(window_height());
        moved += below - LINES_READ;
    } else {
        step_back(window_height());
    }
    // The last screen was on view already: the reader returns to the saved top and reads over the
    // rows shown, so nothing needs a repaint.
    if (moved <= 0) {
        place_reader(top / BLOCK_SIZE, static_cast<int>(top % BLOCK_SIZE), start, 0);
        read_on(SCREEN_LINES);
        return;
    }
    FILL_WINDOW();
    ADJUST_LINE_NUMBER(moved);
    SHOW_LINE_NUM();
}

void lines_up(int n) {
    if (LINE_NUMBER == 1 || !back_to_window_top()) return;
    const bool whole = step_back(n);
    if (LINES_READ == 0) {
        RCDS_READ = 0;
        read_on(SCREEN_LINES);
        return;
    }
    // Fewer steps than asked means the file's start was reached, where the number is known again
    // even if it was -1.
    if (whole)
        ADJUST_LINE_NUMBER(-LINES_READ);
    else
        LINE_NUMBER = 1;
    repaint_from_reader();
}

// The reader to the start of the record that holds the byte at the position.
void back_to_record_holding_position() {
    // Looks at the byte before the position; FGETBYTE then puts the reader back where it stood.
    const int c = FPREVBYTE();
    if (c < 0) return;
    FGETBYTE();
    if (!TEXT_KIND.ends_line(c, LINE_END_CHAR)) FPREVRECORD();
}

}  // namespace

void move_lines(std::int64_t n) {
    if (FILE_IS_EMPTY == 1 || n == 0) return;
    if (n > 0)
        lines_down(as_steps(n));
    else
        lines_up(as_steps(-n));
}

std::optional<std::int64_t> line_start(std::int64_t n) {
    if (n <= 1) return 0;
    const auto line_end = scan::line_end_byte(LINE_END_CHAR);
    std::vector<unsigned char> own;
    unsigned char* buf = SCAN_BUFF_PTR.get();
    std::size_t size = SCAN_BUFF_SIZE;
    if (!buf) {
        own.resize(64 * 1024);
        buf = own.data();
        size = own.size();
    }
    std::int64_t ends_wanted = n - 1;
    for (std::int64_t at = 0; at < FILESIZE;) {
        const auto want = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(size), FILESIZE - at));
        const ssize_t got = pread(FH, buf, want, at);
        if (got <= 0) break;
        const auto len = static_cast<std::size_t>(got);
        note_read_up_to(at + got);
        const std::int64_t ends = scan::count_line_ends(buf, len, line_end);
        if (ends < ends_wanted) {
            ends_wanted -= ends;
            at += got;
            continue;
        }
        const unsigned char* p = buf;
        for (;; ++p) {
            // The block holds at least ends_wanted line ends, so memchr finds one in each round.
            p = static_cast<const unsigned char*>(std::memchr(p, line_end, len - static_cast<std::size_t>(p - buf)));
            if (--ends_wanted == 0) break;
        }
        const std::int64_t start = at + (p - buf) + 1;
        if (start >= FILESIZE) break;
        return start;
    }
    return std::nullopt;
}

bool to_line(std::int64_t n) {
    if (FILE_IS_EMPTY == 1) return true;
    const std::optional<std::int64_t> start = line_start(n);
    if (!start) return false;
    place_at(*start);
    // Wrapped, the number counts rows.
    LINE_NUMBER = n == 1 || WRAP_MODE == 0 ? std::max<std::int64_t>(n, 1) : -1;
    repaint_from_reader();
    return true;
}

void to_percent(std::int64_t percent) {
    if (FILE_IS_EMPTY == 1) return;
    percent = std::clamp<std::int64_t>(percent, 0, 100);
    // In two parts, so that no size overflows.
    std::int64_t at = FILESIZE / 100 * percent + FILESIZE % 100 * percent / 100;
    // At 150 bytes and 50 percent the two parts are 50 and 25, giving 75. 100 percent gives the
    // size itself, hence the cut to the last byte.
    at = std::min(at, FILESIZE - 1);
    if (at <= 0) {
        to_line(1);
        return;
    }
    // A line end belongs to the line it ends.
    place_at(at);
    back_to_record_holding_position();
    LINE_NUMBER = reader_tell() == 0 ? 1 : -1;
    repaint_from_reader();
}

void to_last_screen() {
    if (FILE_IS_EMPTY == 1) return;
    LINE_NUMBER = -1;
    // Just before the last byte, so that the first step back lands at the
    // start of the last line.
    place_reader(NUM_BLOCKS - 1, BLOCK_SIZE, 0, 0);
    if (FBUFNDX > 0) FPREVBYTE();
    step_back(window_height());
    // The steps back reached offset 0, so the top line is the file's first.
    if (reader_tell() == 0) LINE_NUMBER = 1;
    repaint_from_reader();
}

int half_screen() { return std::max((status_row() + 1) / 2, 1); }

}  // namespace vyk

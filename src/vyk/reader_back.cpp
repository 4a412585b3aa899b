// FPREVRECORD and FPREVLINE: a pass back to the line end before the record,
// then (for a display line) a pass forward to the wanted place.
#include <cstdint>
#include <cstring>

#include "vyk/scan/byte_scan.h"
#include "vyk/reader.h"
#include "vyk/reader_steps.h"

namespace vyk {

namespace {

// Characters that a display line takes room for, counted backwards.
bool takes_room(int c) { return c != 13 && c != 10 && c != 8; }

bool is_line_end(int c) { return TEXT_KIND.ends_line(c, LINE_END_CHAR); }

// Index of the last line end in p[0, n), or -1.
std::ptrdiff_t last_end(const unsigned char* p, std::size_t n, unsigned char line_end) {
    if (TEXT_KIND.nul_ends_line) return scan::last_line_end(p, n, line_end);
    const void* at = memrchr(p, line_end, n);
    return at == nullptr ? -1 : static_cast<const unsigned char*>(at) - p;
}

}  // namespace

// As byte steps would: over the line end found (if any) forward again.
std::int64_t back_to_record_start(bool count_all) {
    const unsigned char line_end = scan::line_end_byte(LINE_END_CHAR);
    std::int64_t n = 0;
    for (;;) {
        if (FBUFNDX > 0 && FBUFNDX <= FBUFBYTES) {
            const unsigned char* buff = FILE_BUFF_PTR.get();
            const std::ptrdiff_t end = last_end(buff, static_cast<std::size_t>(FBUFNDX), line_end);
            const int from = static_cast<int>(end + 1);
            if (count_all) {
                n += FBUFNDX - from;
            } else {
                for (int j = from; j < FBUFNDX; ++j) n += takes_room(buff[j]);
            }
            FBUFNDX = from;
            if (end >= 0) return n;  // right behind the line end
        }
        const int c = FPREVBYTE();
        if (c < 0) return n;  // the start of the file
        if (is_line_end(c)) {
            FGETBYTE();
            return n;
        }
        n += count_all || takes_room(c);
    }
}

namespace {

// Steps forward until k characters that take room have been passed.
void forward_over(std::int64_t k) {
    std::int64_t passed = 0;
    while (passed < k) {
        int c;
        if (FBUFNDX >= 0 && FBUFNDX < FBUFBYTES) {
            c = FILE_BUFF_PTR[FBUFNDX++];
        } else {
            c = FGETBYTE();
            if (c < 0) return;  // the file shrank under us
        }
        passed += takes_room(c);
    }
}

int count_rows(std::int64_t n) {
    const std::int64_t width = display_width();
    return n == 0 ? 1 : static_cast<int>((n + width - 1) / width);
}

}  // namespace

int FPREVRECORD() {
    const int c = FPREVBYTE();
    if (c < 0) {
        START_OF_FILE = 1;
        return -1;
    }
    // A line end right behind the position closes the record to step over.
    std::int64_t n = is_line_end(c) ? 0 : 1;
    n += back_to_record_start(true);
    LINES_READ += WRAP_MODE ? count_rows(n) : 1;
    ++RCDS_READ;
    return 0;
}

int FPREVLINE() {
    if (!WRAP_MODE) return FPREVRECORD();
    if (rows_cut_by_shown_columns()) return long_line_prev_row();
    if (TEXT_IS_UTF8) return utf8_prev_row();
    if (TEXT_KIND.row_restart > 0) return long_line_prev_row();
    const int c = FPREVBYTE();
    if (c < 0) {
        START_OF_FILE = 1;
        return -1;
    }
    const bool after_line_end = is_line_end(c);
    std::int64_t n = !after_line_end && takes_room(c) ? 1 : 0;
    n += back_to_record_start(false);
    const std::int64_t width = display_width();
    // After a line end the wanted line is the record's last display line;
    // inside a record it is the one ending at the position.
    const std::int64_t k = after_line_end ? width * (n / width) : n == 0 ? 0 : width * ((n - 1) / width);
    forward_over(k);
    ++LINES_READ;
    return 0;
}

}  // namespace vyk

// FGETRECORD and FGETLINE: one routine reads both, since a display line is a
// record read with a width limit and with every backspace dropped.
#include <algorithm>
#include <cstring>

#include "vyk/byte_scan.h"
#include "vyk/reader.h"

namespace vyk {

namespace {

unsigned display_width() { return SCREEN_WIDTH > 0 ? SCREEN_WIDTH : 1; }

// How far buff may hold old text. STRING keeps its tail NUL, so only what the
// last read used needs clearing; any other buffer is cleared whole.
int dirty_length(char* buff, int max_chars) {
    if (buff == STRING.data()) return static_cast<int>(strnlen(buff, static_cast<std::size_t>(max_chars)));
    std::memset(buff, 0, static_cast<std::size_t>(max_chars));
    return 0;
}

// Reads up to `stop` characters, never storing at or beyond max_chars - 1.
// Returns the count stored, or -1 at the end of the file before any.
int read_text(char* buff, int max_chars, int stop, bool display_line) {
    const int cap = max_chars - 1;
    const unsigned char lec = scan::line_end_byte(LINE_END_CHAR);
    auto* out = reinterpret_cast<unsigned char*>(buff);
    int i = 0;
    if (stop > 0) {
        // The first byte step would do so; the fast path below makes none.
        EOF_FLAG = 0;
        START_OF_FILE = 0;
    }
    while (i < stop) {
        int c;
        if (FBUFNDX < FBUFBYTES) {
            const unsigned char* src = FILE_BUFF_PTR.get() + FBUFNDX;
            const auto n = static_cast<std::size_t>(std::min(stop - i, FBUFBYTES - FBUFNDX));
            const std::size_t run = scan::plain_run(src, n, lec);
            std::memcpy(out + i, src, run);
            i += static_cast<int>(run);
            FBUFNDX += static_cast<int>(run);
            if (run == n) continue;
            c = src[run];
            ++FBUFNDX;
        } else {
            c = FGETBYTE();
            if (c < 0) {
                if (i == 0) return -1;
                break;
            }
        }
        if (c == LINE_END_CHAR || c == 0) break;
        if (c == 13 || c == 10) continue;
        if (c == 8 && (display_line || i == 0)) continue;
        if (c == 9) {
            do out[i++] = ' ';
            while (i % 4 != 0 && i < cap);
            continue;
        }
        out[i++] = c == 7 ? ' ' : static_cast<unsigned char>(c);
    }
    return i;
}

int read_into(char* buff, int max_chars, bool display_line) {
    if (max_chars < 1) return -1;  // no room even for the NUL
    const int dirty = dirty_length(buff, max_chars);
    const int cap = max_chars - 1;
    const int stop = display_line ? static_cast<int>(std::min<unsigned>(display_width(), static_cast<unsigned>(cap))) : cap;
    const int got = read_text(buff, max_chars, stop, display_line);
    const int used = std::max(got, 0);
    if (dirty > used) std::memset(buff + used, 0, static_cast<std::size_t>(dirty - used));
    if (got < 0) {
        EOF_FLAG = 1;
        return -1;
    }
    if (display_line) {
        ++LINES_READ;
    } else {
        const unsigned width = display_width();
        const unsigned rows = (static_cast<unsigned>(got) + width - 1) / width;
        LINES_READ += WRAP_MODE ? static_cast<int>(std::max(rows, 1u)) : 1;
        ++RCDS_READ;
    }
    return 0;
}

}  // namespace

int FGETRECORD(char* buff, int max_chars) { return read_into(buff, max_chars, false); }

int FGETLINE(char* buff, int max_chars) {
    if (!WRAP_MODE) return FGETRECORD(buff, max_chars);
    return read_into(buff, max_chars, true);
}

}  // namespace vyk

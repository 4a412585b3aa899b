// FGETRECORD and FGETLINE: one routine reads both, since a display line is a
// record read with a width limit and with every backspace dropped.
#include <algorithm>
#include <cstring>

#include "vyk/byte_scan.h"
#include "vyk/reader.h"

namespace vyk {

namespace {

unsigned display_width() { return SCREEN_WIDTH > 0 ? SCREEN_WIDTH : 1; }

// STRING may hold bytes other than NUL below this index, and none from it on.
std::size_t string_dirty = 0;

struct TextRead {
    int count;            // characters stored, or -1 at the end of the file
    std::size_t written;  // bytes of the buffer the read may have written
};

// Reads up to `stop` characters, never storing at or beyond max_chars - 1.
TextRead read_text(char* buff, int max_chars, int stop, bool display_line) {
    const int cap = max_chars - 1;
    const unsigned char lec = scan::line_end_byte(LINE_END_CHAR);
    auto* out = reinterpret_cast<unsigned char*>(buff);
    int i = 0;
    std::size_t written = 0;
    if (stop > 0) {
        // The first byte step would do so; the fast path below makes none.
        EOF_FLAG = 0;
        START_OF_FILE = 0;
    }
    while (i < stop) {
        int c;
        const int ndx = FBUFNDX;
        if (ndx < FBUFBYTES) {
            const unsigned char* src = FILE_BUFF_PTR.get() + ndx;
            const auto n = static_cast<std::size_t>(std::min(stop - i, FBUFBYTES - ndx));
            std::size_t reach = 0;
            const std::size_t run = scan::copy_plain_run(out + i, src, n, lec, &reach);
            written = std::max(written, static_cast<std::size_t>(i) + reach);
            i += static_cast<int>(run);
            if (run == n) {
                FBUFNDX = ndx + static_cast<int>(run);
                continue;
            }
            c = src[run];
            FBUFNDX = ndx + static_cast<int>(run) + 1;
        } else {
            c = FGETBYTE();
            if (c < 0) {
                if (i == 0) return {-1, written};
                break;
            }
        }
        if (c == LINE_END_CHAR || c == 0) break;
        if (c == 13 || c == 10) continue;
        if (c == 8 && (display_line || i == 0)) continue;
        if (c == 9) {
            do out[i++] = ' ';
            while (i % 4 != 0 && i < cap);
        } else {
            out[i++] = c == 7 ? ' ' : static_cast<unsigned char>(c);
        }
        written = std::max(written, static_cast<std::size_t>(i));
    }
    return {i, written};
}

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

int read_into(char* buff, int max_chars, bool display_line) {
    if (max_chars < 1) return -1;  // no room even for the NUL
    const std::size_t old_end = old_text_end(buff, max_chars);
    const int cap = max_chars - 1;
    const int stop = display_line ? static_cast<int>(std::min<unsigned>(display_width(), static_cast<unsigned>(cap))) : cap;
    const TextRead got = read_text(buff, max_chars, stop, display_line);
    const auto used = static_cast<std::size_t>(std::max(got.count, 0));
    const std::size_t dirty = std::max(old_end, got.written);
    if (dirty > used) std::memset(buff + used, 0, dirty - used);
    if (buff == STRING.data()) string_dirty = used;
    if (got.count < 0) {
        EOF_FLAG = 1;
        return -1;
    }
    if (display_line) {
        ++LINES_READ;
    } else {
        const unsigned width = display_width();
        const unsigned rows = (static_cast<unsigned>(got.count) + width - 1) / width;
        LINES_READ += WRAP_MODE ? static_cast<int>(std::max(rows, 1u)) : 1;
        ++RCDS_READ;
    }
    return 0;
}

}  // namespace

int string_length() { return static_cast<int>(string_dirty); }

int FGETRECORD(char* buff, int max_chars) { return read_into(buff, max_chars, false); }

int FGETLINE(char* buff, int max_chars) {
    if (!WRAP_MODE) return FGETRECORD(buff, max_chars);
    return read_into(buff, max_chars, true);
}

}  // namespace vyk

#include "vyk/pattern/lines_behind.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "console/console.h"
#include "dos/files.h"
#include "vyk/pattern/block_lines.h"
#include "vyk/reader_place.h"
#include "vyk/scan/byte_scan.h"
#include "vyk/scan/scan.h"
#include "vyk/state.h"

namespace vyk {

namespace {

// Reads the file's bytes [from, end) into buf; false when it cannot.
bool read_at(std::int64_t from, std::int64_t end, unsigned char* buf) {
    const auto want = static_cast<unsigned>(end - from);
    return dos::LSEEK(FH, from, SEEK_SET) == from && dos::READ(FH, buf, want) == static_cast<int>(want);
}

}  // namespace

void pass_lines_behind(const TextPattern& pattern) {
    if (!pattern.matches_blocks() || scan::line_end_byte(LINE_END_CHAR) != '\n' || !SCAN_BUFF_PTR ||
        SCAN_BUFF_USED < SCAN_BUFF_MIN)
        return;
    const BlockLines lines = BlockLines::for_text(pattern, false);
    unsigned char* buf = SCAN_BUFF_PTR.get();
    const auto size = static_cast<std::int64_t>(std::min(SCAN_BUFF_USED, SCAN_BUFF_SIZE));
    auto last_look = std::chrono::steady_clock::now();
    // Each piece ends at a line's start: the reader's, then the first line
    // of the piece after it.
    std::int64_t end = reader_tell();
    for (bool first = true; end > 0; first = false) {
        const std::int64_t from = std::max<std::int64_t>(end - size, 0);
        const auto n = static_cast<std::size_t>(end - from);
        if (!read_at(from, end, buf) || (first && buf[n - 1] != '\n')) return reader_seek(end);
        std::size_t start = 0;
        if (from > 0) {
            start = static_cast<std::size_t>(static_cast<const unsigned char*>(std::memchr(buf, '\n', n)) - buf) + 1;
            // A line longer than the piece is left to the record reads.
            if (start == n) return reader_seek(end);
        }
        const std::ptrdiff_t line = lines.last(buf, n, start);
        if (line >= 0) {
            const auto* lf = static_cast<const unsigned char*>(std::memchr(buf + line, '\n', n - static_cast<std::size_t>(line)));
            return reader_seek(from + (lf - buf) + 1);
        }
        end = from + static_cast<std::int64_t>(start);
        // Keys typed meanwhile are read as they come, as the forward scan reads them.
        const auto now = std::chrono::steady_clock::now();
        if (now - last_look >= std::chrono::milliseconds(SCAN_KEY_LOOK_MS)) {
            last_look = now;
            con::KBHIT();
        }
    }
    reader_seek(0);
}

}  // namespace vyk

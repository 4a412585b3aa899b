// The scan record by record: what the fast scan must come to, and the way it
// judges the records it cannot judge from raw bytes.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "vyk/reader.h"
#include "vyk/reader_place.h"
#include "vyk/scan/scan.h"
#include "vyk/search.h"
#include "vyk/shown_search.h"

namespace vyk {

std::unique_ptr<unsigned char[]> SCAN_BUFF_PTR;
std::size_t SCAN_BUFF_USED = SCAN_BUFF_SIZE;
int SCAN_KEY_LOOK_MS = 10;
std::optional<bool> SCAN_READ_AHEAD;
int SCAN_AHEAD_PATIENCE_US = 12;
std::int64_t SCAN_CHUNKS_PASSED = 0;

namespace {

// Whether the line from `start` holds the text, read again in pieces, each
// after the last plen - 1 characters of the one before; the reader is left
// at `after`, behind the line.
bool line_holds(std::int64_t start, std::int64_t after, const unsigned char* pat, int plen) {
    std::array<unsigned char, STRING_SIZE> piece;
    const int overlap = std::clamp(plen - 1, 0, STRING_SIZE / 2);
    reader_seek(start);
    std::int64_t column = 0;
    int kept = 0;
    bool found = false;
    for (bool ended = false; !ended && !found;) {
        const int got = read_line_piece(piece.data() + kept, STRING_SIZE - 1 - kept, column, &ended);
        const SearchedText text = searched_text(piece.data(), static_cast<std::size_t>(kept + got));
        found = SEARCH(pat, plen, text.data, static_cast<int>(text.size)) != -1;
        column += got;
        const int total = kept + got;
        kept = std::min(static_cast<int>(piece_tail_kept(piece.data(), static_cast<std::size_t>(total),
                                                          static_cast<std::size_t>(overlap))),
                        STRING_SIZE / 2);
        std::memmove(piece.data(), piece.data() + (total - kept), static_cast<std::size_t>(kept));
        if (got == 0) break;
    }
    reader_seek(after);
    return found;
}

}  // namespace

int next_record_holds(const unsigned char* pat, int plen) {
    const std::int64_t start = reader_tell();
    if (FGETRECORD(STRING.data(), STRING_SIZE) == -1) return -1;
    const SearchedText text =
        searched_text(reinterpret_cast<const unsigned char*>(STRING.data()), static_cast<std::size_t>(string_length()));
    if (SEARCH(pat, plen, text.data, static_cast<int>(text.size)) != -1) return 1;
    // A line longer than STRING holds is searched whole.
    if (STRING_FROM == 0 && RECORD_COLUMNS <= string_length()) return 0;
    return line_holds(start, reader_tell(), pat, plen) ? 1 : 0;
}

bool scan_by_records(const unsigned char* pat, int plen) {
    for (;;) {
        const int r = next_record_holds(pat, plen);
        if (r != 0) return r == 1;
    }
}

bool scan_forward(const unsigned char* pat, int plen) {
    if (SCAN_BUFF_PTR && FILE_BUFF_PTR && SCAN_BUFF_USED >= SCAN_BUFF_MIN) return scan_by_buffers(pat, plen);
    return scan_by_records(pat, plen);
}

}  // namespace vyk

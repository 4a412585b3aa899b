// The scan record by record: what the fast scan must come to, and the way it
// judges the records it cannot judge from raw bytes.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "vyk/reader.h"
#include "vyk/reader_place.h"
#include "vyk/scan/scan.h"
#include "vyk/pattern/text_pattern.h"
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

// Whether the line from `start` holds what `test` looks for, read again in
// windows of `size` bytes, each after the last `overlap` characters of the
// one before; the reader is left at `after`, behind the line. test(text, n,
// line_start, line_end) judges one window.
template <typename Test>
bool line_holds(std::int64_t start, std::int64_t after, unsigned char* piece, int size, int overlap, Test test) {
    reader_seek(start);
    std::int64_t column = 0;
    int kept = 0;
    bool found = false;
    for (bool ended = false; !ended && !found;) {
        const int got = read_line_piece(piece + kept, size - 1 - kept, column, &ended);
        const SearchedText text = searched_text(piece, static_cast<std::size_t>(kept + got));
        found = test(text.data, text.size, column == 0, ended);
        column += got;
        const int total = kept + got;
        kept = std::min(static_cast<int>(piece_tail_kept(piece, static_cast<std::size_t>(total),
                                                          static_cast<std::size_t>(overlap))),
                        size / 2);
        std::memmove(piece, piece + (total - kept), static_cast<std::size_t>(kept));
        if (got == 0) break;
    }
    reader_seek(after);
    return found;
}

bool holds_text(const unsigned char* pat, int plen, const unsigned char* s, std::size_t n) {
    return SEARCH(pat, plen, s, static_cast<int>(n)) != -1;
}

// A record that holds the text the expression requires may hold the
// expression: a short one is matched whole, a long one in windows.
int holds_pattern(std::int64_t start, const SearchedText& text, bool whole, const unsigned char* pat, int plen) {
    const auto test = [pat, plen](const unsigned char* s, std::size_t n, bool line_start, bool line_end) {
        return holds_text(pat, plen, s, n) && SEARCH_PATTERN->holds(s, n, line_start, line_end);
    };
    if (whole) return test(text.data, text.size, true, true) ? 1 : 0;
    static std::vector<unsigned char> window(PATTERN_WINDOW);
    return line_holds(start, reader_tell(), window.data(), PATTERN_WINDOW, PATTERN_LONGEST, test) ? 1 : 0;
}

}  // namespace

int next_record_holds(const unsigned char* pat, int plen) {
    const std::int64_t start = reader_tell();
    if (FGETRECORD(STRING.data(), STRING_SIZE) == -1) return -1;
    const SearchedText text =
        searched_text(reinterpret_cast<const unsigned char*>(STRING.data()), static_cast<std::size_t>(string_length()));
    // A line longer than STRING holds is searched whole.
    const bool whole = STRING_FROM == 0 && RECORD_COLUMNS <= string_length();
    if (SEARCH_PATTERN) return holds_pattern(start, text, whole, pat, plen);
    if (holds_text(pat, plen, text.data, text.size)) return 1;
    if (whole) return 0;
    std::array<unsigned char, STRING_SIZE> piece;
    const int overlap = std::clamp(plen - 1, 0, STRING_SIZE / 2);
    return line_holds(start, reader_tell(), piece.data(), STRING_SIZE, overlap,
                      [pat, plen](const unsigned char* s, std::size_t n, bool, bool) {
                          return holds_text(pat, plen, s, n);
                      })
               ? 1
               : 0;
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

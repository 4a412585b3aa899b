// Wrapped rows of UTF-8 text. A row's width in bytes depends on every
// character before it in its record, so both steps read the record holding
// the position from the start of its line and break it as the painter does.
#include <algorithm>

#include "vyk/reader.h"
#include "vyk/reader_place.h"
#include "vyk/reader_steps.h"
#include "vyk/utf8_text.h"

namespace vyk {

namespace {

// Reads the record that holds file offset `at` (the position being at or
// after it in the same line); the reader is left behind that record.
const WrappedRecord& record_holding(std::int64_t at) {
    WrappedRecord& r = utf8_wrap_record;
    back_to_record_start(true);
    r.from = reader_tell();
    for (;;) {
        r.length = std::max(read_text(r.text.data(), STRING_SIZE - 1, STRING_SIZE - 1, false, r.raw_of.data()), 0);
        const std::int64_t to = reader_tell();
        if (to > at || to == r.from) break;
        r.from = to;
    }
    r.row_starts.assign(1, 0);
    const auto n = static_cast<std::size_t>(r.length);
    for (std::size_t i = utf8_row_end(r.text.data(), n, 0, display_width()); i < n;
         i = utf8_row_end(r.text.data(), n, i, display_width()))
        r.row_starts.push_back(i);
    return r;
}

std::size_t row_holding(const WrappedRecord& r, std::int64_t at) {
    std::size_t row = 0;
    while (row + 1 < r.row_starts.size() && r.row_offset(row + 1) <= at) ++row;
    return row;
}

}  // namespace

int utf8_next_row(char* buff, int max_chars) {
    if (max_chars < 1) return -1;
    const std::int64_t at = reader_tell();
    if (FGETBYTE() < 0) {
        store_line(buff, max_chars, nullptr, 0);
        EOF_FLAG = 1;
        return -1;
    }
    FPREVBYTE();
    const WrappedRecord& r = record_holding(at);
    const std::size_t row = row_holding(r, at);
    const std::size_t begin = r.row_starts[row];
    const bool last = row + 1 == r.row_starts.size();
    const std::size_t end = last ? static_cast<std::size_t>(r.length) : r.row_starts[row + 1];
    store_line(buff, max_chars, r.text.data() + begin, static_cast<int>(end - begin));
    // Behind the last row the reader already is where the record ended.
    if (!last) reader_seek(r.row_offset(row + 1));
    ++LINES_READ;
    return 0;
}

int utf8_prev_row() {
    if (FPREVBYTE() < 0) {
        START_OF_FILE = 1;
        return -1;
    }
    // The row wanted is the one holding the byte just stepped back over.
    const std::int64_t at = reader_tell();
    const WrappedRecord& r = record_holding(at);
    reader_seek(r.row_offset(row_holding(r, at)));
    ++LINES_READ;
    return 0;
}

}  // namespace vyk

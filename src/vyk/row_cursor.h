// How the pager's wrapped rows fill when they are cut by shown columns,
// shared by the reader's count and the scan's walk so that both cut alike.
// Internal linkage: the scan's vector forms each build their own copy.
#pragma once

#include <cstdint>

namespace vyk {
namespace {

// A line's rows so far and the shown columns of the last one. A character
// that would pass the edge starts the next row, unless it is its row's
// first; a tab's stop counts from its row's start.
struct RowCursor {
    std::int64_t width;
    std::int64_t tab_stop;
    std::int64_t rows = 1;
    std::int64_t column = 0;

    void put(std::int64_t columns) {
        if (column + columns > width && column > 0) {
            ++rows;
            column = 0;
        }
        column += columns;
    }

    void put_tab() {
        std::int64_t spaces = tab_stop - column % tab_stop;
        if (column + spaces > width && column > 0) {
            ++rows;
            column = 0;
            spaces = tab_stop;
        }
        column += spaces;
    }

    // n characters of one column each, as n calls of put(1), without a
    // division where they fit the row.
    void put_ones(std::int64_t n) {
        if (n <= 0) return;
        if (column + n <= width) {
            column += n;
            return;
        }
        if (column >= width) {
            ++rows;
            column = 0;
        }
        const std::int64_t end = column + n - 1;
        rows += end / width;
        column = end % width + 1;
    }
};

}  // namespace
}  // namespace vyk

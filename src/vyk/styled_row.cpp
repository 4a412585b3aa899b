#include "vyk/styled_row.h"

#include <algorithm>

#include "vyk/ansi/styled_line.h"
#include "vyk/row_cursor.h"
#include "vyk/state.h"
#include "vyk/utf8_text.h"

namespace vyk {

namespace {

bool in_spans(const std::vector<TextSpan>& spans, std::size_t& next, std::size_t at) {
    while (next < spans.size() && spans[next].end <= at) ++next;
    return next < spans.size() && spans[next].begin <= at;
}

}  // namespace

unsigned char styled_text_attr() { return static_cast<unsigned char>(0x07 | (BG_COL & 0x0F) << 4); }

unsigned char swapped_colours(unsigned char attr) {
    return static_cast<unsigned char>((attr & 0x80) | (attr & 0x07) << 4 | (attr & 0x70) >> 4);
}

std::size_t styled_cells(const unsigned char* s, std::size_t n, std::size_t skip, std::size_t width,
                         const std::vector<TextSpan>& reversed, unsigned char* row, const ansi::Style& style) {
    ansi::StyledReader reader(s, n, TEXT_IS_UTF8 ? ansi::Encoding::utf8 : ansi::Encoding::cp437, styled_text_attr(),
                              style);
    std::size_t column = 0, cells = 0, span = 0;
    // Columns as the plain UTF-8 rows count them: a wide character fills
    // two cells, one cut by the left edge shows its part as blanks, one the
    // right edge would cut waits for the next row.
    for (ansi::StyledChar c; cells < width && reader.next(c);) {
        const std::size_t end = column + c.columns;
        if (end > skip + width) break;
        if (end > skip) {
            unsigned char attr = c.invalid ? swapped_colours(c.attr) : c.attr;
            if (c.length > 0 && in_spans(reversed, span, c.text_at)) attr = swapped_colours(attr);
            for (std::size_t k = std::max(column, skip); k < end; ++k, ++cells) {
                // A BEL the reads kept for an escape's end shows blank, as any BEL.
                row[2 * cells] = column < skip || (c.length == 1 && s[c.offset] == 7) ? ' ' : c.glyph;
                row[2 * cells + 1] = attr;
            }
        }
        column = end;
    }
    return cells;
}

void styled_row_starts(const unsigned char* s, std::size_t n, std::size_t width, std::vector<StyledRowStart>& out) {
    out.assign(1, {0, 0});
    ansi::StyledReader reader(s, n, TEXT_IS_UTF8 ? ansi::Encoding::utf8 : ansi::Encoding::cp437, styled_text_attr());
    std::size_t column = 0;
    for (ansi::StyledChar c; reader.next(c);) {
        // A forward move's blanks share their escape's byte: a row cannot
        // start inside them, so they run on to the row's edge.
        if (column + c.columns > out.back().column + width && column > out.back().column &&
            c.offset > out.back().offset)
            out.push_back({c.offset, column});
        column += c.columns;
    }
}

StyledRowCut styled_row_cut(const unsigned char* s, std::size_t n, const StyledRowCarry& from, std::size_t width,
                            const int* raw_of) {
    ansi::StyledReader reader(s, n, TEXT_IS_UTF8 ? ansi::Encoding::utf8 : ansi::Encoding::cp437, styled_text_attr(),
                              from.style);
    const auto run_of = [&](const ansi::StyledChar& c) { return raw_of != nullptr ? raw_of[c.from] : static_cast<int>(c.from); };
    std::size_t column = 0, in_run = 0;
    int run = -1, first_run = -1;
    for (ansi::StyledChar c; reader.next(c);) {
        const int r = run_of(c);
        in_run = r == run ? in_run + 1 : 0;
        run = r;
        if (first_run < 0) first_run = r;
        if (column + c.columns > from.skip + width && column > from.skip && r != first_run) {
            // A tab the edge cuts fills its row and starts the next one
            // afresh, its stop counted from there; its spaces up to the
            // edge stay in this row, in the tab's colours.
            if (in_run > 0 && c.length > 0) return {c.from, column, {0, reader.style()}};
            return {c.from, column - in_run, {in_run, reader.style()}};
        }
        column += c.columns;
    }
    return {n, column, {0, reader.style()}};
}

int styled_row_count(const unsigned char* s, std::size_t n, std::size_t width) {
    static std::vector<StyledRowStart> starts;
    styled_row_starts(s, n, width, starts);
    return static_cast<int>(starts.size());
}

int plain_row_count(const unsigned char* raw, std::size_t n, std::size_t width, int tab_stop) {
    RowCursor row{static_cast<std::int64_t>(width), tab_stop};
    for (std::size_t i = 0; i < n;) {
        // Bytes of one column each, in one step.
        std::size_t plain = i;
        while (plain < n && raw[plain] != '\t' && raw[plain] != '\r' && raw[plain] != '\n' &&
               (raw[plain] < 0x80 || !TEXT_IS_UTF8))
            ++plain;
        row.put_ones(static_cast<std::int64_t>(plain - i));
        if ((i = plain) == n) break;
        const unsigned char c = raw[i];
        if (c == '\t') {
            row.put_tab();
            ++i;
        } else if (c == '\r' || c == '\n') {
            ++i;
        } else {
            const Utf8Char ch = text_char_at(raw + i, n - i);
            row.put(ch.valid ? display_columns(ch.code) : 1);
            i += static_cast<std::size_t>(ch.length);
        }
    }
    return static_cast<int>(row.rows);
}

bool wrapped_by_shown_columns(const unsigned char* s, std::size_t n) {
    return TEXT_KIND.escapes_style && ansi::has_styling(s, n);
}

}  // namespace vyk

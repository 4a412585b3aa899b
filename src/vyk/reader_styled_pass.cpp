// The sideways shift's pass over a styled line: its characters counted by
// the columns the painter shows them in, read in pieces of STRING's size.
#include <algorithm>
#include <array>

#include "vyk/ansi/escape.h"
#include "vyk/ansi/styled_line.h"
#include "vyk/reader.h"
#include "vyk/reader_place.h"
#include "vyk/reader_steps.h"
#include "vyk/styled_row.h"

namespace vyk {

namespace {

std::array<unsigned char, STRING_SIZE> pass_text;
std::array<int, STRING_SIZE> pass_raw_of;

bool just_ended_line() {
    const int c = FPREVBYTE();
    if (c < 0) return false;
    FGETBYTE();
    return TEXT_KIND.ends_line(c, LINE_END_CHAR);
}

}  // namespace

StyledPass pass_styled_columns(std::int64_t until) {
    StyledPass pass;
    const int cap = STRING_SIZE - 1;
    const int stop = std::max(cap - TEXT_KIND.tab_stop + 1, 1);
    const ansi::Encoding encoding = TEXT_IS_UTF8 ? ansi::Encoding::utf8 : ansi::Encoding::cp437;
    while (pass.column < until) {
        const std::int64_t at = reader_tell();
        const int got = read_from_column(pass_text.data(), cap, pass.column, pass_raw_of.data());
        if (got < 0) {
            pass.at_end = true;
            return pass;
        }
        const auto n = static_cast<std::size_t>(got);
        const bool whole = got < stop;
        // An escape or character the piece's end cuts is read whole with the next piece.
        const std::size_t sure = whole ? n : n - std::min(n, ansi::CSI_LIMIT);
        ansi::StyledReader reader(pass_text.data(), n, encoding, styled_text_attr(), pass.style);
        std::int64_t column = pass.column, run_column = column;
        int run = -1, first_run = -1;
        std::size_t run_from = 0;
        ansi::Style run_style = pass.style;
        bool cut = false;
        for (ansi::StyledChar c; reader.next(c);) {
            // A tab's spaces and a forward move's blanks are one run: a
            // read cannot start inside them, so the pass stops before them.
            if (const int r = pass_raw_of[c.from]; r != run) {
                run = r, run_column = column, run_from = c.from, run_style = reader.style();
                if (first_run < 0) first_run = r;
            }
            const bool full = column + c.columns > until;
            if (full || (c.from >= sure && run != first_run)) {
                reader_seek(at + pass_raw_of[run_from]);
                pass.column = run_column, pass.style = run_style;
                if (full) return pass;
                cut = true;
                break;
            }
            column += c.columns;
        }
        if (cut) continue;
        pass.column = column, pass.style = reader.style();
        if (whole) {
            pass.ended = just_ended_line();
            return pass;
        }
    }
    return pass;
}

}  // namespace vyk

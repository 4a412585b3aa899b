// The pager's moves as a user of less knows them: the window's top by a count
// of lines either way, a line by its number, a place in percent, the last
// screen. Each repaints and leaves the reader after the window's last line,
// as the viewer's own commands do.
#pragma once

#include <cstdint>
#include <optional>

namespace vyk {

// The top line n lines further on (n > 0) or back (n < 0). Forwards it stops
// where the file's last line is on the window's last row, backwards at the
// file's start; where it cannot move it does nothing.
void move_lines(std::int64_t n);

// The file offset where line n (from 1) starts; none when the file has fewer
// lines. Line ends are counted over large reads.
std::optional<std::int64_t> line_start(std::int64_t n);

// Line n at the window's top; false, nothing moved, when there is none.
bool to_line(std::int64_t n);

// The line that holds the byte `percent` of the way into the file at the
// window's top; 0 is the file's start.
void to_percent(std::int64_t percent);

// The file's last line on the window's last row.
void to_last_screen();

// The lines d and u move when no count has said: half the screen, as less
// reckons it from the screen's rows.
int half_screen();

}  // namespace vyk

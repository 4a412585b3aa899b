// The pager's place in its file, on the title row: the line number, counted
// in the background when a command lands where it is not known (End, a
// search's hit, the wrap toggle), and the share of what is known of the file
// that lies above the window's bottom. The loader's viewer keeps its blank
// field and shows neither.
#pragma once

#include <chrono>
#include <cstdint>

namespace vyk {

// Whether the viewer is the standalone pager (it was given named files).
bool in_pager();

// After each command: a number the command left unknown is counted, from
// the window's top when it was painted afresh (WINDOW_TOP_AT), else from
// where the last count began, the moves since added. LINE_NUMBER itself
// stays unknown, as the movement commands keep it (1 is their start of the
// file, and wrapped they count rows); only the title row shows the count.
void number_the_window();

// A move by `amount` lines while the number is unknown, for the count to add.
void note_unnumbered_move(int amount);

// Whether a count is under way; one step of it, no read begun after
// `deadline`. The number is shown once the count ends.
bool counting_lines();
void count_lines_until(std::chrono::steady_clock::time_point deadline);

// Waits for a key until `until`, counting meanwhile: true when a key
// waits. With no count under way and no time set it returns at once, for a
// read that blocks.
bool key_waits_by(std::chrono::steady_clock::time_point until);

// The pager's title row: "Line: (N)" as wide as the number needs, the
// title shortened to stay clear of it, the percentage at the row's end.
void show_pager_position();

}  // namespace vyk

// Which of the viewer's commands a key gives: the one place that knows the
// command keys, for the command loop and for what a command needs first.
#pragma once

#include <cstdint>

namespace vyk {

enum class Command {
    quit,           // X, Q, Esc
    wrap,           // W
    help,           // ?, F1
    move,           // the paging and scrolling keys, Space, Enter
    move_to_end,    // End
    find,           // F, S, A
    next_file,      // N
    previous_file,  // P
    follow,         // T, in the pager: follow the end
    wheel,          // a notch of the mouse wheel, either way
    resize,         // no key: the screen has a new size
    none,           // any other key
};

// The command of the key pair, upper and lower case alike.
Command command_of_key(unsigned char charcode, unsigned char scancode);

// End and the searches look at all of the input.
bool needs_whole_input(Command c);

// The pager's commands: less's keys where the viewer's leave them free. They
// are looked up before the viewer's, and none of them is a key of the
// viewer's but N, which the pager gives to the search.
enum class PagerCommand {
    search_forward,   // /
    search_backward,  // backslash
    next_match,       // n: the last search again, in its direction
    previous_match,   // N: in the other direction
    to_start,         // g, <: a count names the line
    to_end,           // G, >: a count names the line
    to_percent,       // %: the count is the place
    lines_down,       // j, e, Ctrl+E, Ctrl+N
    lines_up,         // k, y, Ctrl+Y, Ctrl+K, Ctrl+P
    page_forward,     // z, Ctrl+F, Ctrl+V
    page_back,        // b, Ctrl+B
    half_forward,     // d, Ctrl+D
    half_back,        // u, Ctrl+U
    repaint,          // r, Ctrl+R, Ctrl+L
    help,             // h, H
    colon,            // : and the key after it
    position,         // =, Ctrl+G
    digit,            // 0-9: a count for the next command
    none,             // not the pager's: the viewer's table decides
};
PagerCommand pager_command_of_key(unsigned char charcode, unsigned char scancode);

// The key after a colon.
enum class ColonCommand { next_file, previous_file, first_file, examine, quit, none };
ColonCommand colon_command_of_key(unsigned char charcode);

// The searches, the end and a place in percent look at all of the input; a
// line by its number, at as much as comes before it, which is taken as all.
bool needs_whole_input(PagerCommand c, std::int64_t count);

}  // namespace vyk

// Which of the viewer's commands a key gives: the one place that knows the
// command keys, for the command loop and for what a command needs first.
#pragma once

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
    resize,         // no key: the screen has a new size
    none,           // any other key
};

// The command of the key pair, upper and lower case alike.
Command command_of_key(unsigned char charcode, unsigned char scancode);

// End and the searches look at all of the input.
bool needs_whole_input(Command c);

}  // namespace vyk

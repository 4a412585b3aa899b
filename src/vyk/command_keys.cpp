#include "vyk/command_keys.h"

#include <cstring>

#include "console/keys.h"

namespace vyk {

namespace {

namespace scan = con::key::scan;
namespace chr = con::key::chr;

bool is_one_of(unsigned char c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; }

// Keypad digits with Num Lock on carry a digit: they move nothing.
bool is_extended(unsigned char charcode) { return charcode == 0 || charcode == chr::GREY; }

bool is_navigation_key(unsigned char scancode) {
    switch (scancode) {
        case scan::HOME: case scan::END: case scan::PGUP: case scan::PGDN:
        case scan::UP: case scan::DOWN: case scan::LEFT: case scan::RIGHT:
        case scan::CTRL_HOME: case scan::CTRL_END: case scan::CTRL_LEFT: case scan::CTRL_RIGHT:
            return true;
        default:
            return false;
    }
}

}  // namespace

Command command_of_key(unsigned char charcode, unsigned char scancode) {
    if (charcode == 0 && scancode == scan::RESIZE) return Command::resize;
    // The first that matches, in this order.
    if (charcode == chr::ESC || is_one_of(charcode, "XxQq")) return Command::quit;
    if (is_one_of(charcode, "Ww")) return Command::wrap;
    if (charcode == '?' || (charcode == 0 && scancode == scan::F1)) return Command::help;
    if (is_extended(charcode) && is_navigation_key(scancode)) return scancode == scan::END ? Command::move_to_end : Command::move;
    if (charcode == chr::SPACE || charcode == chr::ENTER) return Command::move;
    if (is_one_of(charcode, "FfSsAa")) return Command::find;
    if (is_one_of(charcode, "Nn")) return Command::next_file;
    if (is_one_of(charcode, "Pp")) return Command::previous_file;
    if (is_one_of(charcode, "Tt")) return Command::follow;
    return Command::none;
}

bool needs_whole_input(Command c) { return c == Command::find || c == Command::move_to_end; }

}  // namespace vyk

#include "vyk/command_keys.h"

#include <cstring>

namespace vyk {

namespace {

bool is_one_of(unsigned char c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; }

// Keypad digits with Num Lock on carry a digit: they move nothing.
bool is_extended(unsigned char charcode) { return charcode == 0 || charcode == 0xE0; }

bool is_navigation_key(unsigned char scancode) {
    switch (scancode) {
        case 0x47: case 0x4F: case 0x49: case 0x51:
        case 0x48: case 0x50: case 0x4B: case 0x4D:
            return true;
        default:
            return false;
    }
}

}  // namespace

command command_of_key(unsigned char charcode, unsigned char scancode) {
    // The first that matches, in this order.
    if (charcode == 27 || is_one_of(charcode, "XxQq")) return command::quit;
    if (is_one_of(charcode, "Ww")) return command::wrap;
    if (charcode == '?' || (charcode == 0 && scancode == 0x3B)) return command::help;
    if (is_extended(charcode) && is_navigation_key(scancode)) return scancode == 0x4F ? command::move_to_end : command::move;
    if (charcode == 32 || charcode == 13) return command::move;
    if (is_one_of(charcode, "FfSsAa")) return command::find;
    if (is_one_of(charcode, "Nn")) return command::next_file;
    if (is_one_of(charcode, "Pp")) return command::previous_file;
    return command::none;
}

bool needs_whole_input(command c) { return c == command::find || c == command::move_to_end; }

}  // namespace vyk

/*
 * Maps a key, given as its character and scan code, to a command. command_of_key takes its letters
 * in either case, while pager_command_of_key and colon_command_of_key look up tables where case
 * matters. The same character can differ between them: n is the next file in the first and in the
 * colon table, but the next match in the pager table. The two forms of needs_whole_input then mark
 * the commands that need all the input. Nothing here keeps state.
 */
#include "vyk/command_keys.h"

#include <cstring>

#include "console/keys.h"

namespace vyk {

namespace {

namespace scan = con::key::scan;
namespace chr = con::key::chr;

// strchr finds the terminating NUL too, so without the test for 0 every key with character 0 would
// count as one of the set.
bool is_one_of(unsigned char c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; }

// Keypad digits with Num Lock on carry a digit: they move nothing.
bool is_extended(unsigned char charcode) { return charcode == 0 || charcode == chr::GREY; }

// The scan code alone does not settle it: keypad digits share these codes, so the caller tests
// is_extended as well.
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
    if (charcode == 0 && (scancode == scan::WHEEL_UP || scancode == scan::WHEEL_DOWN)) return Command::wheel;
    // The first that matches, in this order.
    if (charcode == chr::ESC || is_one_of(charcode, "XxQq")) return Command::quit;
    if (is_one_of(charcode, "Ww")) return Command::wrap;
    if (charcode == '?' || (charcode == 0 && scancode == scan::F1)) return Command::help;
    // Up with character 0 or E0h moves; the same scan code with '8' falls through to none. End has
    // a command of its own so that needs_whole_input can tell it from the other moves.
    if (is_extended(charcode) && is_navigation_key(scancode)) return scancode == scan::END ? Command::move_to_end : Command::move;
    if (charcode == chr::SPACE || charcode == chr::ENTER) return Command::move;
    if (is_one_of(charcode, "FfSsAa")) return Command::find;
    if (is_one_of(charcode, "Nn")) return Command::next_file;
    if (is_one_of(charcode, "Pp")) return Command::previous_file;
    if (is_one_of(charcode, "Tt")) return Command::follow;
    return Command::none;
}

bool needs_whole_input(Command c) { return c == Command::find || c == Command::move_to_end; }

namespace {

template <typename C>
struct KeyOf {
    unsigned char charcode;
    C command;
};

// Takes a capital: 'E' is 69 and '@' is 64, so Ctrl-E is 5.
constexpr unsigned char ctrl(char letter) { return static_cast<unsigned char>(letter - '@'); }

// Each character stands here once, so the order of the entries does not matter. Keys left out,
// such as q, Space and Enter, give none.
constexpr KeyOf<PagerCommand> PAGER_KEYS_TABLE[] = {
    {'/', PagerCommand::search_forward}, {'\\', PagerCommand::search_backward},
    {'n', PagerCommand::next_match},     {'N', PagerCommand::previous_match},
    {'g', PagerCommand::to_start},       {'<', PagerCommand::to_start},
    {'G', PagerCommand::to_end},         {'>', PagerCommand::to_end},
    {'%', PagerCommand::to_percent},
    {'j', PagerCommand::lines_down},     {'e', PagerCommand::lines_down},
    {ctrl('E'), PagerCommand::lines_down}, {ctrl('N'), PagerCommand::lines_down},
    {'k', PagerCommand::lines_up},       {'y', PagerCommand::lines_up},
    {ctrl('Y'), PagerCommand::lines_up}, {ctrl('K'), PagerCommand::lines_up}, {ctrl('P'), PagerCommand::lines_up},
    {'z', PagerCommand::page_forward},   {ctrl('F'), PagerCommand::page_forward}, {ctrl('V'), PagerCommand::page_forward},
    {'b', PagerCommand::page_back},      {ctrl('B'), PagerCommand::page_back},
    {'d', PagerCommand::half_forward},   {ctrl('D'), PagerCommand::half_forward},
    {'u', PagerCommand::half_back},      {ctrl('U'), PagerCommand::half_back},
    {'r', PagerCommand::repaint},        {ctrl('R'), PagerCommand::repaint}, {ctrl('L'), PagerCommand::repaint},
    {'h', PagerCommand::help},           {'H', PagerCommand::help},
    {':', PagerCommand::colon},
    {'=', PagerCommand::position},       {ctrl('G'), PagerCommand::position},
};

constexpr KeyOf<ColonCommand> COLON_KEYS[] = {
    {'n', ColonCommand::next_file}, {'p', ColonCommand::previous_file}, {'x', ColonCommand::first_file},
    {'e', ColonCommand::examine},   {'q', ColonCommand::quit},          {'Q', ColonCommand::quit},
};

// Walks the table to the first match; N comes from the array itself, so an entry can be added with
// no count to change.
template <typename C, std::size_t N>
C look_up(const KeyOf<C> (&table)[N], unsigned char charcode, C none) {
    for (const KeyOf<C>& k : table)
        if (k.charcode == charcode) return k.command;
    return none;
}

}  // namespace

PagerCommand pager_command_of_key(unsigned char charcode, unsigned char scancode) {
    // A character 0 or E0h is an extended key's, never a control letter.
    if (is_extended(charcode) || (charcode == 0 && scancode == scan::RESIZE)) return PagerCommand::none;
    if (charcode >= '0' && charcode <= '9') return PagerCommand::digit;
    return look_up(PAGER_KEYS_TABLE, charcode, PagerCommand::none);
}

ColonCommand colon_command_of_key(unsigned char charcode) { return look_up(COLON_KEYS, charcode, ColonCommand::none); }

// A jump to the start needs the whole input only with a count: 0 gives false, 50 gives true.
// Searches, the end and a percentage depend on text that may not have been read yet.
bool needs_whole_input(PagerCommand c, std::int64_t count) {
    switch (c) {
        case PagerCommand::to_start:
            return count > 0;
        case PagerCommand::search_forward: case PagerCommand::search_backward: case PagerCommand::next_match:
        case PagerCommand::previous_match: case PagerCommand::to_end: case PagerCommand::to_percent:
            return true;
        default:
            return false;
    }
}

}  // namespace vyk

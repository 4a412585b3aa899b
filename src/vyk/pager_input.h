// What the pager reads around its command keys, as less does: a count typed
// before a key, the key after a colon, a name for :e, and a line of its own
// on the status row until the next key.
#pragma once

#include <cstdint>
#include <string>

#include "vyk/command_keys.h"

namespace vyk {

struct PagerKey {
    PagerCommand command = PagerCommand::none;
    ColonCommand colon = ColonCommand::none;
    std::int64_t count = 0;  // 0: none typed
};

// The pager's command of the key in SCANCODE and CHARCODE: digits are taken
// as a count, shown on the status row, until the key they are for; a colon
// takes the key after it. Esc, or Backspace past the first digit, drops the
// count. The key that ends them stays in SCANCODE and CHARCODE, for the
// viewer's table when it is none of the pager's.
PagerKey read_pager_key();

// The name typed after "Examine: " into *name; false for none.
bool ask_for_name(std::string* name);

// text on the status row, cut at its end, until the next key.
void show_status_message(const std::string& text);
// Takes away a message still shown; each key does.
void clear_status_message();

// The file on view and where the window is in it, as less's = tells them.
std::string position_text();

}  // namespace vyk

// The keypad as terminals send it.
#pragma once

#include <cstdint>
#include <optional>

#include "console/key_table.h"

namespace con::term {

// The code of a keypad key a terminal reported, with mods as it reported
// them. The terminal has applied Shift and Num Lock already: what it sent is
// the key's form (num_lock: the digit's), chosen further by Ctrl and Alt.
std::optional<std::uint16_t> sent_keypad_key(key::PcKey pad, unsigned mods, bool num_lock);

}  // namespace con::term

// The VGA's blink clock, from a time in milliseconds: at 70 frames a second
// the cursor turns every 8 frames and blinking characters every 16.
#pragma once

#include <cstdint>

#include "vga_picture.h"

namespace con::win {

BlinkPhase blink_phase(std::uint64_t ms);

// The first time after ms at which the cursor's phase (cursor) or the
// characters' phase turns.
std::uint64_t next_blink_turn(std::uint64_t ms, bool cursor);

}  // namespace con::win

// The flag byte's shift bits as the terminal told them with a key.
#pragma once

namespace con::term {

// The flag byte's Shift, Ctrl and Alt bits hold mods (con::key::Mod bits)
// from now until the next key; the lock bits stay. The terminal tells no side
// of Shift, so the left one stands for both.
void hold_modifiers(unsigned mods);

}  // namespace con::term

// xterm's modifier parameter, as the terminal's key sequences carry it.
#pragma once

namespace con::term {

// The parameter as con::key::Mod bits: 1 + (Shift 1, Alt 2, Ctrl 4, Meta 8);
// the keyboard protocol adds Hyper 16, Meta 32, Caps Lock 64 and Num Lock
// 128. Meta counts as Alt; the locks are not modifiers.
unsigned xterm_modifiers(int param);

}  // namespace con::term

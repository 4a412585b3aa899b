/*
 * Decodes the parameter by taking off 1 and testing bits: 6 leaves 5, Shift and Ctrl together.
 */
#include "xterm_modifiers.h"

#include "console/keys.h"

namespace con::term {

unsigned xterm_modifiers(int param) {
    if (param < 2) return key::NONE;
    const int bits = param - 1;
    unsigned mods = key::NONE;
    if (bits & 1) mods |= key::SHIFT;
    if (bits & (2 | 8 | 32)) mods |= key::ALT;
    if (bits & 4) mods |= key::CTRL;
    return mods;
}

}  // namespace con::term

// The viewer's forward search: F (any case), S (exact case), A (again).
#pragma once

#include "vyk/state.h"

namespace vyk {

// Acts on the key in CHARCODE that called it: prompts for a text (F, S, or A
// with no text yet), scans forward from the reader and centres the hit, or
// says "Not found." and puts the reader back exactly.
void FIND_TEXT();

}  // namespace vyk

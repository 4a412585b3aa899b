// The viewer's forward search: F (any case), S (exact case), A (again).
#pragma once

#include <array>
#include <cstdint>

#include "vyk/services.h"

namespace vyk {

// The reader's place and the line number when the scan started, put back
// when nothing is found.
inline std::int64_t FBUFBLOCK_SAVE = 0;
inline int FBUFNDX_SAVE = 0;
inline int START_SAVE = 0;
inline int EOF_SAVE = 0;
inline std::int64_t LINENUM_SAVE = 0;
// The status row's cells and the cursor while the search uses that row.
inline std::array<unsigned char, 160> LINE_SAVE{};
inline csavetype MY_CPOS{};

// Acts on the key in CHARCODE that called it: prompts for a text (F, S, or A
// with no text yet), scans forward from the reader and centres the hit, or
// says "Not found." and puts the reader back exactly.
void FIND_TEXT();

}  // namespace vyk

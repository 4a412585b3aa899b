// VYK, the text viewer: one call of VIEW is one viewing of the file (or the
// first of the files) named by FILENAME.
#pragma once

#include <cstddef>

#include "vyk/state.h"

namespace vyk {

// One slot of the name list per matching name, each large enough for a
// whole host file name.
constexpr std::size_t NAME_SLOT = 256;
constexpr int MAX_FILES = 1000;
inline const char* const NOTFOUND = "";
inline const char* const NOACCESS = "File in use.  (Try later)";
inline const char* const PRESSKEY = "Press a key to continue.";

// Views FILENAME and returns when the viewing ends, the screen and the cursor
// as they were.
void VIEW();
// Ends the viewing: waits for a key unless quitting, puts back every screen
// cell and the cursor, and releases the buffers.
void GOHOME();

}  // namespace vyk

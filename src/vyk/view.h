// VYK, the text viewer: one call of VIEW is one viewing of the file (or the
// first of the files) named by FILENAME.
#pragma once

#include "vyk/state.h"

namespace vyk {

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

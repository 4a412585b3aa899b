// The headless console of a run: keys from the script QX_KEYS names, and at
// the end the screen's record in QX_SCREEN_OUT, or on standard output.
#pragma once

#include <memory>
#include <string>

#include "console/backend.h"

namespace app {

// nullptr with one line in *reason when there is no script to read or it is
// wrong; QX_MONO=1 makes the display monochrome.
std::unique_ptr<con::Backend> open_headless_console(const char* program, std::string* reason);

}  // namespace app

// A terminal whose size notice offers the window: the console is the
// terminal until W there opens the window, and the window from then on, the
// program going on in it as if started there.
#pragma once

#include <memory>

#include "console/backend.h"

namespace app {

// The terminal backend with the offer, or nullptr with the reason in *error.
std::unique_ptr<con::Backend> make_terminal_offering_window(const char* program, std::string* error);

}  // namespace app

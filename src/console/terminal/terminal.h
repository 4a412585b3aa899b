// The console on a real terminal (ncursesw).
#pragma once

#include <memory>
#include <string>

#include "console/backend.h"

namespace con {

// A backend on the process's terminal, or nullptr with a reason in *error
// (no terminal, or it cannot be set up).
std::unique_ptr<Backend> make_terminal_backend(std::string* error);

}  // namespace con

// The console in a window of its own (SDL2): the screen as VGA text mode
// showed it, keys from the window's keyboard.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "console/backend.h"

namespace con {

// A window backend set up from the environment (QX_FONT, QX_ASPECT), or
// nullptr with one line in *error; nothing is opened when the font or a
// setting is wrong. before_open runs once they are good, just before the
// window opens; when it returns false, so does this, with the reason it gave.
std::unique_ptr<Backend> make_window_backend(const std::string& title,
                                             const std::function<bool(std::string* error)>& before_open,
                                             std::string* error);

// A window to tell a failure in: a font or a setting that is wrong gives way
// to the default, so only a window that cannot open at all fails (with
// nullptr and the reason in *error).
std::unique_ptr<Backend> make_window_backend_for_failure(const std::string& title, std::string* error);

}  // namespace con

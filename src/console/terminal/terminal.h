// The console on a real terminal (ncursesw).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "console/backend.h"

namespace con {

// The window offered at the size notice shown at start: W calls it, and it
// opens the window or says in *why why it cannot (the notice then shows that).
using WindowOffer = std::function<bool(std::string* why)>;

// Thrown by read_key and peek_key once the offered window opened: the
// terminal is handed back clear, and the program goes on in the window.
struct MovedToWindow {};

// A backend on the process's terminal, or nullptr with a reason in *error
// (no terminal, or it cannot be set up); with an offer, its notice offers
// the window.
std::unique_ptr<Backend> make_terminal_backend(std::string* error, WindowOffer offer = {});

}  // namespace con

// The programs' icon on their window, as the desktop shows it.
#pragma once

#include <SDL.h>

namespace con::win {

void set_window_icon(SDL_Window* window);

}  // namespace con::win

#include "window_icon.h"

#include "console/window/icon/icon_pixels.h"

namespace con::win {

void set_window_icon(SDL_Window* window) {
    // SDL copies the pixels and only reads them.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(ICON_PIXELS), ICON_WIDTH, ICON_HEIGHT, 32, ICON_WIDTH * 4,
        SDL_PIXELFORMAT_ARGB8888);
    // Without it the window has the desktop's default icon; nothing else changes.
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace con::win

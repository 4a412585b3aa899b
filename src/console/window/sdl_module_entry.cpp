// The entry of the programs' SDL module: the window backend and the speaker's
// sound device, the two things that need SDL.
#include <SDL.h>

#include "console/audio/sdl_speaker.h"
#include "console/sdl_module.h"
#include "window.h"

extern "C" __attribute__((visibility("default"))) const con::SdlModule* quarrix_sdl_module() {
    static constexpr con::SdlModule module{QX_VERSION, con::audio::open_sdl_speaker, con::make_window_backend,
                                           con::make_window_backend_for_failure, SDL_TLSCleanup};
    return &module;
}

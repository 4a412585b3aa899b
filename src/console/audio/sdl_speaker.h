// The speaker on SDL's audio output (the audio subsystem alone: no window).
#pragma once

#include <memory>
#include <string>

#include "console/speaker.h"

namespace con::audio {

// Opens the default sound device (SDL_AUDIODRIVER may name the driver), or
// gives nullptr and the reason in *error. Destroying it lets the tones already
// placed play out, then closes the device.
std::unique_ptr<ToneOutput> open_sdl_speaker(std::string* error);

}  // namespace con::audio

// The speaker's sound device, opened at the first tone on a thread of its
// own: nothing waits for SDL to find a device. The changes that come while it
// opens are kept and played once it is open, so that first tone starts then
// and keeps its length; the later ones go straight to the device.
#pragma once

#include <memory>
#include <string>

#include "console/speaker.h"

namespace con::audio {

// When no device opens and stand_in is given (the device was asked for by
// name), one line under program's name says so on standard error at the end
// of the run, when the console is gone, with stand_in saying what sounded instead.
std::unique_ptr<ToneOutput> device_on_demand(std::string program, const char* stand_in);

}  // namespace con::audio

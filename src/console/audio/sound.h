// A tone output attached to the console's speaker for one run of a program:
// a sound device that plays the tones (or none), and whether the backend is
// told of each. Which one a run gets is chosen by the runner's table.
#pragma once

#include <memory>

#include "console/speaker.h"

namespace con::audio {

// Attached to the console's speaker while it lives.
class Sound {
public:
    explicit Sound(std::unique_ptr<ToneOutput> output, bool tell_backend);
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    // Whether a device plays the tones (one still opening is waited for).
    bool playing() const { return output_ && output_->plays(); }

private:
    std::unique_ptr<ToneOutput> output_;
};

}  // namespace con::audio

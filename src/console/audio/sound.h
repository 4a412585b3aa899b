// The tones' way out for one run of a program, as QX_SOUND chooses it:
//   speaker  the sound device plays them (SDL's audio)
//   bell     the terminal's bell rings for them (a window stays silent)
//   off      nothing sounds
//   unset    the speaker when a sound device opens, else the bell
// A headless console keeps recording every tone and plays them only when
// QX_SOUND=speaker asks, so its runs stay silent and repeatable.
#pragma once

#include <memory>
#include <optional>

#include "console/speaker.h"

namespace con::audio {

enum class SoundChoice { unset, speaker, bell, off };

// The choice a value of QX_SOUND names (nullptr: unset), or nullopt.
std::optional<SoundChoice> sound_choice(const char* value);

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

// Reads QX_SOUND and opens what it asks for. A value it does not know gives
// nullptr after a one-line message on standard error naming program. The
// device opens at the first tone; where none does the bell stands in, and a
// speaker asked for by name is told of there when the Sound ends.
std::unique_ptr<Sound> start_sound(const char* program, bool headless);

}  // namespace con::audio

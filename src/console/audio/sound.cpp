#include "sound.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sdl_speaker.h"

namespace con::audio {

std::optional<SoundChoice> sound_choice(const char* value) {
    if (!value || !*value) return SoundChoice::unset;
    if (std::strcmp(value, "speaker") == 0) return SoundChoice::speaker;
    if (std::strcmp(value, "bell") == 0) return SoundChoice::bell;
    if (std::strcmp(value, "off") == 0) return SoundChoice::off;
    return std::nullopt;
}

Sound::Sound(std::unique_ptr<ToneOutput> output, bool tell_backend) : output_(std::move(output)) {
    attach_tone_output(output_.get(), tell_backend);
}

Sound::~Sound() { attach_tone_output(nullptr, true); }

std::unique_ptr<Sound> start_sound(const char* program, bool headless) {
    const char* value = std::getenv("QX_SOUND");
    const std::optional<SoundChoice> choice = sound_choice(value);
    if (!choice) {
        std::fprintf(stderr, "%s: QX_SOUND must be speaker, bell or off, not \"%s\"\n", program, value);
        return nullptr;
    }
    const bool wanted = *choice == SoundChoice::speaker || (*choice == SoundChoice::unset && !headless);
    std::unique_ptr<ToneOutput> output;
    if (wanted) {
        std::string error;
        output = open_sdl_speaker(&error);
        if (!output && *choice == SoundChoice::speaker)
            std::fprintf(stderr, "%s: QX_SOUND=speaker, but no sound device opens (%s); %s\n", program,
                         error.c_str(), headless ? "the tones are only recorded" : "the bell stands in");
    }
    // The backend hears of a tone for its record, or to ring the bell when
    // nothing else plays it.
    const bool tell_backend = headless || (!output && *choice != SoundChoice::off);
    return std::make_unique<Sound>(std::move(output), tell_backend);
}

}  // namespace con::audio

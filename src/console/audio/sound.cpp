#include "sound.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "device_on_demand.h"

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
    // The device opens at the first tone; until it is known to play, the
    // backend hears of none but for the headless record.
    std::unique_ptr<ToneOutput> output;
    const char* stand_in = headless ? "the tones were only recorded" : "the bell stood in";
    if (wanted) output = device_on_demand(program, *choice == SoundChoice::speaker ? stand_in : nullptr);
    const bool tell_backend = headless || (!output && *choice != SoundChoice::off);
    return std::make_unique<Sound>(std::move(output), tell_backend);
}

}  // namespace con::audio

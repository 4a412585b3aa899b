/*
 * Detaches in the destructor's body, before output_ is destroyed, so no dangling pointer stays
 * attached.
 */
#include "sound.h"

namespace con::audio {

Sound::Sound(std::unique_ptr<ToneOutput> output, bool tell_backend) : output_(std::move(output)) {
    attach_tone_output(output_.get(), tell_backend);
}

Sound::~Sound() { attach_tone_output(nullptr, true); }

}  // namespace con::audio

#include "sdl_speaker.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "console/quiet_stderr.h"
#include "tone_timeline.h"

namespace con::audio {

namespace {

constexpr int RATE = 48000;
constexpr Uint16 BUFFER_SAMPLES = 512;
// A quarter of full scale: the PC's speaker was loud, headphones are close.
constexpr std::int16_t AMPLITUDE = 8192;
// However much is still to play, closing waits no longer than this.
constexpr Uint32 LONGEST_DRAIN_MS = 30000;

class SdlSpeaker final : public ToneOutput {
public:
    bool open(std::string* error);
    ~SdlSpeaker() override;

    void sound(unsigned hz) override;
    void nosound() override;
    void delay(unsigned ms) override;

private:
    static void SDLCALL fill(void* self, Uint8* stream, int bytes);

    template <typename F>
    auto locked(F f) {
        SDL_LockAudioDevice(device_);
        struct Unlock {
            SDL_AudioDeviceID d;
            ~Unlock() { SDL_UnlockAudioDevice(d); }
        } unlock{device_};
        return f(*timeline_);
    }
    void drain();

    SDL_AudioDeviceID device_ = 0;
    bool subsystem_ = false;
    int rate_ = RATE;
    Uint16 buffer_samples_ = BUFFER_SAMPLES;
    std::optional<ToneTimeline> timeline_;
    bool sounded_ = false;  // nothing to wait for at the end otherwise
};

bool SdlSpeaker::open(std::string* error) {
    // The console's own handlers restore the terminal; SDL must not take
    // SIGINT and SIGTERM for itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const con::QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *error = SDL_GetError();
        return false;
    }
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = BUFFER_SAMPLES;
    want.callback = fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The device's own rate spares the wave a resampler's ringing.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device_ == 0) {
        *error = SDL_GetError();
        return false;
    }
    rate_ = have.freq;
    buffer_samples_ = have.samples;
    // Three buffers' lead covers the one the device renders ahead, a device
    // that runs a little fast and a late wake of the program's thread.
    timeline_.emplace(static_cast<unsigned>(rate_), AMPLITUDE, 3u * buffer_samples_);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlSpeaker::sound(unsigned hz) {
    sounded_ = true;
    locked([hz](ToneTimeline& t) { t.sound(hz); });
}

void SdlSpeaker::nosound() {
    locked([](ToneTimeline& t) { t.nosound(); });
}

void SdlSpeaker::delay(unsigned ms) {
    locked([ms](ToneTimeline& t) { t.delay(ms); });
}

void SDLCALL SdlSpeaker::fill(void* self, Uint8* stream, int bytes) {
    // SDL holds the device's lock around this call.
    auto* speaker = static_cast<SdlSpeaker*>(self);
    speaker->timeline_->render(reinterpret_cast<std::int16_t*>(stream),
                               static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
}

void SdlSpeaker::drain() {
    const Uint64 ahead_ms = locked([](ToneTimeline& t) { return t.ahead(); }) * 1000 / static_cast<Uint64>(rate_);
    const Uint64 deadline = SDL_GetTicks64() + std::min<Uint64>(ahead_ms + 1000, LONGEST_DRAIN_MS);
    std::optional<std::uint64_t> done_at;
    // A device SDL has closed already (SDL_Quit elsewhere) plays nothing more.
    while (SDL_GetTicks64() < deadline && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PLAYING) {
        const auto [done, rendered] = locked([](ToneTimeline& t) { return std::pair{t.done(), t.rendered()}; });
        if (done && !done_at) done_at = rendered;
        // Two more buffers after the last change: the one holding it has
        // left the device's hands.
        if (done_at && rendered >= *done_at + 2u * buffer_samples_) return;
        SDL_Delay(5);
    }
}

SdlSpeaker::~SdlSpeaker() {
    if (device_ != 0) {
        if (sounded_) drain();
        SDL_CloseAudioDevice(device_);
    }
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

std::unique_ptr<ToneOutput> open_sdl_speaker(std::string* error) {
    auto speaker = std::make_unique<SdlSpeaker>();
    if (!speaker->open(error)) return nullptr;
    return speaker;
}

}  // namespace con::audio

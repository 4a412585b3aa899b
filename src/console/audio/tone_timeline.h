// The speaker's square wave on a sample clock. The program's SOUND, NOSOUND and
// DELAY place each change at a sample position counted in its own time, so a
// tone is exactly as long as the DELAYs it sounded through, however the device
// paces its buffers. Not thread-safe: the device's lock guards both sides.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace con::audio {

class ToneTimeline {
public:
    // rate: samples a second. lead: samples between the device's rendering
    // and a tone that starts afresh, so the tone's later changes arrive before
    // the device reaches them.
    ToneTimeline(unsigned rate, std::int16_t amplitude, std::uint64_t lead);

    // The program's side.
    void sound(unsigned hz);
    void nosound();
    void delay(unsigned ms);
    // Every change rendered and the wave silent.
    bool done() const { return changes_.empty() && hz_ == 0; }
    // Samples the program's schedule reaches beyond the rendering.
    std::uint64_t ahead() const;

    // The device's side: the next n samples.
    void render(std::int16_t* out, std::size_t n);
    std::uint64_t rendered() const { return rendered_; }

private:
    struct Change {
        std::uint64_t at;
        unsigned hz;  // 0: silence
    };

    std::uint64_t cursor() const;
    void catch_up();
    void take(unsigned hz);
    void edge();
    double half_period(unsigned hz) const { return static_cast<double>(rate_) / (2.0 * hz); }

    const unsigned rate_;
    const std::int16_t amplitude_;
    const std::uint64_t lead_;

    std::deque<Change> changes_;
    // The program's clock: the sample it started from and the milliseconds
    // since, so rounding never adds up over many DELAYs.
    std::uint64_t anchor_ = 0;
    std::uint64_t since_anchor_ms_ = 0;

    std::uint64_t rendered_ = 0;
    unsigned hz_ = 0;
    unsigned next_hz_ = 0;  // a change waiting for the wave's next edge
    double to_edge_ = 0;
    std::int16_t level_ = 0;
};

}  // namespace con::audio

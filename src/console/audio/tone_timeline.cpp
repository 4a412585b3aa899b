#include "tone_timeline.h"

namespace con::audio {

ToneTimeline::ToneTimeline(unsigned rate, std::int16_t amplitude, std::uint64_t lead)
    : rate_(rate), amplitude_(amplitude), lead_(lead) {}

std::uint64_t ToneTimeline::cursor() const { return anchor_ + since_anchor_ms_ * rate_ / 1000; }

std::uint64_t ToneTimeline::ahead() const {
    const std::uint64_t end = changes_.empty() ? cursor() : changes_.back().at;
    return end > rendered_ ? end - rendered_ : 0;
}

void ToneTimeline::catch_up() {
    // The device went past the program's time (it waited without a DELAY, or
    // was silent a while), or has just started with the program's first
    // change: go on from a little ahead of the device.
    if (cursor() <= rendered_) {
        anchor_ = rendered_ + lead_;
        since_anchor_ms_ = 0;
    }
}

void ToneTimeline::sound(unsigned hz) {
    catch_up();
    // Above half the sample rate no wave can be drawn; the highest one stands in.
    changes_.push_back({cursor(), hz < rate_ / 2 ? hz : rate_ / 2});
}

void ToneTimeline::nosound() { changes_.push_back({cursor(), 0}); }

void ToneTimeline::delay(unsigned ms) {
    catch_up();
    since_anchor_ms_ += ms;
}

void ToneTimeline::take(unsigned hz) {
    if (hz == 0) {
        hz_ = 0;
        next_hz_ = 0;
        level_ = 0;
    } else if (hz_ == 0) {
        hz_ = hz;
        level_ = amplitude_;
        to_edge_ = half_period(hz);
    } else {
        // A change waits for the wave's edge: no half-wave is cut short.
        next_hz_ = hz;
    }
}

void ToneTimeline::edge() {
    level_ = static_cast<std::int16_t>(-level_);
    if (next_hz_) {
        hz_ = next_hz_;
        next_hz_ = 0;
    }
    // The remainder carries over, so edges stay where the frequency puts them.
    to_edge_ += half_period(hz_);
}

void ToneTimeline::render(std::int16_t* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t position = rendered_ + i;
        while (!changes_.empty() && changes_.front().at <= position) {
            take(changes_.front().hz);
            changes_.pop_front();
        }
        out[i] = level_;
        if (hz_ && (to_edge_ -= 1.0) <= 0.0) edge();
    }
    rendered_ += n;
}

}  // namespace con::audio

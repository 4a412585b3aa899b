/*
 * Turns milliseconds into whole frames and takes each phase from whether the count of finished
 * periods is even.
 */
#include "blink.h"

namespace con::win {

namespace {

constexpr std::uint64_t FRAMES_PER_SECOND = 70;
constexpr std::uint64_t CURSOR_FRAMES = 8;
constexpr std::uint64_t CHARACTER_FRAMES = 16;

std::uint64_t frame(std::uint64_t ms) { return ms * FRAMES_PER_SECOND / 1000; }

}  // namespace

BlinkPhase blink_phase(std::uint64_t ms) {
    const std::uint64_t f = frame(ms);
    return {f / CHARACTER_FRAMES % 2 == 0, f / CURSOR_FRAMES % 2 == 0};
}

std::uint64_t next_blink_turn(std::uint64_t ms, bool cursor) {
    const std::uint64_t period = cursor ? CURSOR_FRAMES : CHARACTER_FRAMES;
    // From 0 ms the cursor next turns at frame 8: 8000 / 70 rounded up is 115 ms, since 114 still
    // gives frame 7.
    const std::uint64_t turn_frame = (frame(ms) / period + 1) * period;
    // The first millisecond whose frame is turn_frame.
    return (turn_frame * 1000 + FRAMES_PER_SECOND - 1) / FRAMES_PER_SECOND;
}

}  // namespace con::win

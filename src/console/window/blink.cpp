#include "blink.h"

namespace con::win {

namespace {

constexpr std::uint64_t kFramesPerSecond = 70;
constexpr std::uint64_t kCursorFrames = 8;
constexpr std::uint64_t kCharacterFrames = 16;

std::uint64_t frame(std::uint64_t ms) { return ms * kFramesPerSecond / 1000; }

}  // namespace

BlinkPhase blink_phase(std::uint64_t ms) {
    const std::uint64_t f = frame(ms);
    return {f / kCharacterFrames % 2 == 0, f / kCursorFrames % 2 == 0};
}

std::uint64_t next_blink_turn(std::uint64_t ms, bool cursor) {
    const std::uint64_t period = cursor ? kCursorFrames : kCharacterFrames;
    const std::uint64_t turn_frame = (frame(ms) / period + 1) * period;
    // The first millisecond whose frame is turn_frame.
    return (turn_frame * 1000 + kFramesPerSecond - 1) / kFramesPerSecond;
}

}  // namespace con::win

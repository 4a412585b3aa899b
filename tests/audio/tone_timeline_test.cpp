// The square wave's schedule, rendered by hand in device-sized buffers.
#include "console/audio/tone_timeline.h"

#include <gtest/gtest.h>

#include <vector>

#include "samples.h"

namespace {

using con::audio::ToneTimeline;
using qxtest::bursts;

constexpr std::int16_t LEVEL = 1000;
constexpr std::uint64_t LEAD = 1024;

class Timeline : public ::testing::Test {
protected:
    // Renders n more samples, 512 at a time as a device asks for them.
    void render(std::size_t n) {
        while (n > 0) {
            const std::size_t chunk = std::min<std::size_t>(n, 512);
            const std::size_t at = samples.size();
            samples.resize(at + chunk);
            wave.render(samples.data() + at, chunk);
            n -= chunk;
        }
    }

    ToneTimeline wave{48000, LEVEL, LEAD};
    std::vector<std::int16_t> samples;
};

TEST_F(Timeline, ToneLastsItsDelaysAtItsPitch) {
    struct Case { unsigned hz, ms; };
    for (const Case c : {Case{200, 30}, Case{200, 10}, Case{800, 100}, Case{900, 1}, Case{19, 200}, Case{440, 7}}) {
        SCOPED_TRACE(testing::Message() << c.hz << " Hz, " << c.ms << " ms");
        samples.clear();
        wave.sound(c.hz);
        wave.delay(c.ms);
        wave.nosound();
        wave.delay(50);
        render(wave.ahead() + 4096);
        const auto found = bursts(samples);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].end - found[0].start, c.ms * 48u);
        if (found[0].runs.size() > 2) {
            EXPECT_NEAR(found[0].hz(), c.hz, c.hz * 0.01);
        }
        EXPECT_EQ(found[0].amplitude, LEVEL);
        EXPECT_TRUE(wave.done());
    }
}

TEST_F(Timeline, NewFrequencyStartsOnTheOldWavesEdge) {
    // 8 ms of 200 Hz ends a fifth into a half-wave (2.5 ms each): the change
    // waits for the edge, so every half-wave is whole at one frequency or the
    // other.
    wave.sound(200);
    wave.delay(8);
    wave.sound(1000);
    wave.delay(20);
    wave.nosound();
    render(wave.ahead() + 2048);
    const auto found = bursts(samples);
    ASSERT_EQ(found.size(), 1u);
    const std::vector<std::size_t>& runs = found[0].runs;
    ASSERT_EQ(runs.size(), 4u + 36u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(runs[i], 120u) << "half-wave " << i;
    for (std::size_t i = 4; i < runs.size(); ++i) EXPECT_EQ(runs[i], 24u) << "half-wave " << i;
    EXPECT_EQ(found[0].end - found[0].start, 28u * 48u);
    EXPECT_LE(qxtest::largest_step(samples, 0, samples.size()), 2 * LEVEL);
}

TEST_F(Timeline, SilencesBetweenTonesAreTheirDelays) {
    wave.sound(300);
    wave.delay(20);
    wave.nosound();
    wave.delay(45);
    wave.sound(600);
    wave.delay(15);
    wave.nosound();
    render(wave.ahead() + 2048);
    const auto found = bursts(samples);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1].start - found[0].end, 45u * 48u);
    EXPECT_EQ(found[1].end - found[1].start, 15u * 48u);
}

TEST_F(Timeline, ToneAfterTheDeviceRanAheadStartsALeadLater) {
    // The device played on while the program did nothing: a tone cannot be
    // placed in the past, so it starts a lead ahead of what was rendered and
    // still lasts its delays.
    render(4096);
    wave.sound(500);
    wave.delay(10);
    wave.nosound();
    render(wave.ahead() + 2048);
    const auto found = bursts(samples);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].start, 4096u + LEAD);
    EXPECT_EQ(found[0].end - found[0].start, 480u);
}

TEST_F(Timeline, FirstToneOnADeviceJustOpenedStartsALeadAhead) {
    // The device opened for this tone: its stop, told in the program's time,
    // must still come before the device renders past it.
    wave.sound(200);
    wave.delay(30);
    render(512);  // the device's first buffer, before the program stops the tone
    wave.nosound();
    render(wave.ahead() + 2048);
    const auto found = bursts(samples);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].start, LEAD);
    EXPECT_EQ(found[0].end - found[0].start, 30u * 48u);
}

TEST_F(Timeline, DelayAfterAWaitStillLengthensTheTone) {
    wave.sound(250);
    render(LEAD + 3000);  // a key read with the tone on
    wave.delay(20);
    wave.nosound();
    render(wave.ahead() + 2048);
    const auto found = bursts(samples);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].end, LEAD + 3000 + LEAD + 20 * 48);
}

TEST_F(Timeline, StopThatComesLateTakesEffectAtOnce) {
    // The program waited with the tone on but no DELAY (a key read, say).
    wave.sound(250);
    render(LEAD + 3000);
    wave.nosound();
    render(600);
    const auto found = bursts(samples);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].end, samples.size() - 600);
    EXPECT_TRUE(wave.done());
}

}  // namespace

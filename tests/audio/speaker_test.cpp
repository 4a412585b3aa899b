// What the console's speaker tells a sound device and the backend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/speaker.h"
#include "support/console_fixture.h"

namespace {

// Keeps each call as text in arrival order, so one vector comparison checks order, arguments and
// the absence of extra calls.
struct Recorder : con::ToneOutput {
    void sound(unsigned hz) override { calls.push_back("sound " + std::to_string(hz)); }
    void nosound() override { calls.push_back("nosound"); }
    void delay(unsigned ms) override { calls.push_back("delay " + std::to_string(ms)); }
    std::vector<std::string> calls;
};

class Speaker : public qxtest::ConsoleTest {
protected:
    void TearDown() override {
        ConsoleTest::TearDown();
        // The speaker is detached here because device is a member of the fixture and is destroyed
        // with it; a pointer left behind would dangle into the next test.
        con::attach_tone_output(nullptr, true);
    }
    Recorder device;
};

TEST_F(Speaker, DeviceHearsEveryChangeInOrder) {
    con::attach_tone_output(&device, true);
    con::SOUND(200);
    con::DELAY(30);
    con::SOUND(300);  // a change: the wave goes on
    con::DELAY(5);
    con::NOSOUND();
    con::NOSOUND();   // nothing sounds: nothing to stop
    con::DELAY(7);    // the silence is timed too
    // A PC timer's divisor has 16 bits: 1193180 / 18 is about 66288, above 65535, while 19 Hz
    // would still fit.
    con::SOUND(18);   // too low for the timer: ignored
    EXPECT_EQ(device.calls, (std::vector<std::string>{"sound 200", "delay 30", "sound 300", "delay 5", "nosound",
                                                      "delay 7"}));
    // The backend's record pairs each frequency with its delay, so the 7 ms of silence leaves no
    // entry.
    EXPECT_EQ(backend.tones(), (std::vector<con::Tone>{{200, 30}, {300, 5}}));
}

TEST_F(Speaker, BackendHearsNothingWhenTheDeviceAloneSpeaks) {
    con::attach_tone_output(&device, false);
    con::SOUND(800);
    con::DELAY(100);
    con::NOSOUND();
    EXPECT_EQ(device.calls.size(), 3u);
    EXPECT_TRUE(backend.tones().empty());
}

TEST_F(Speaker, AttachingAConsoleStopsTheSoundingTone) {
    con::attach_tone_output(&device, true);
    con::SOUND(440);
    // Attaching even the same backend again ends the tone, so the device gets its nosound here and
    // the later NOSOUND adds none.
    con::attach(&backend);
    con::NOSOUND();  // the tone is already over
    EXPECT_EQ(device.calls, (std::vector<std::string>{"sound 440", "nosound"}));
}

TEST_F(Speaker, DeviceAttachedMidToneTakesItUp) {
    con::SOUND(440);
    con::attach_tone_output(&device, true);
    con::DELAY(10);
    // Detaching in mid-tone sends the closing nosound, as no NOSOUND was called.
    con::attach_tone_output(nullptr, true);
    EXPECT_EQ(device.calls, (std::vector<std::string>{"sound 440", "delay 10", "nosound"}));
}

}  // namespace

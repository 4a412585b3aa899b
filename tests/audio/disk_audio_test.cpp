// The speaker on SDL's disk audio driver, which writes what it is given to a
// file at the pace of a real device: the tones are measured from the samples.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/runner/backends.h"
#include "console/attach.h"
#include "console/console.h"
#include "console/headless.h"
#include "console/thread.h"
#include "samples.h"

namespace {

namespace fs = std::filesystem;
using qxtest::Burst;

// A temporary folder, the disk driver writing into it, and QX_SOUND as given.
class DiskAudio : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/qx_audio_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        raw = (dir / "speaker.raw").string();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
        setenv("QX_SOUND", "speaker", 1);
    }
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("QX_SOUND");
        fs::remove_all(dir);
    }

    // The bursts of sound in what the device was given.
    std::vector<Burst> played() {
        samples = qxtest::read_samples(raw);
        return qxtest::bursts(samples);
    }

    fs::path dir;
    std::string raw;
    std::vector<std::int16_t> samples;
};

void expect_tone(const Burst& b, double hz, double ms) {
    EXPECT_NEAR(b.hz(), hz, hz * 0.02);
    EXPECT_NEAR(b.ms(), ms, 5.0);
}

// The built loader on a key script, in the temporary folder: a disk with the
// game and no README.
class LoaderOnDisk : public DiskAudio {
protected:
    void SetUp() override {
        DiskAudio::SetUp();
        fs::create_directory(dir / "QUARRX");
        std::ofstream(dir / "QUARRX" / "QUARRX.EXE") << "MZ";
    }
    int run_menu(const std::string& keys) {
        std::ofstream(dir / "keys") << keys;
        const std::string command = "cd '" + dir.string() + "' && QX_KEYS=keys QX_SCREEN_OUT=screen '" MENU_PROGRAM
                                    "' 2>stderr";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string record_tones() {
        std::ifstream in(dir / "screen");
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto from = text.find("# tones\n") + 8;
        return text.substr(from, text.find("# commands") - from);
    }
};

TEST_F(LoaderOnDisk, MenuRefusesAKeyWithItsTone) {
    ASSERT_EQ(run_menu("x Esc"), 0);
    const auto found = played();
    ASSERT_EQ(found.size(), 1u);
    expect_tone(found[0], 200, 30);
    // Silence after it: the device went on past the tone's end.
    EXPECT_GE(samples.size() - found[0].end, 480u);
    EXPECT_EQ(record_tones(), "200 30\n") << "the record stays as it was";
}

TEST_F(LoaderOnDisk, ViewerMissesTheReadmeWithItsShortTone) {
    ASSERT_EQ(run_menu("Down Enter Esc"), 0);
    const auto found = played();
    ASSERT_EQ(found.size(), 1u);
    expect_tone(found[0], 200, 10);
    EXPECT_EQ(record_tones(), "200 10\n");
}

TEST_F(LoaderOnDisk, UnknownSettingStopsTheProgramBeforeItStarts) {
    setenv("QX_SOUND", "loud", 1);
    EXPECT_EQ(run_menu("Esc"), 2);
    std::ifstream err(dir / "stderr");
    std::string line;
    std::getline(err, line);
    EXPECT_EQ(line, "qx-menu: QX_SOUND must be speaker, bell or off, not \"loud\"");
    EXPECT_FALSE(fs::exists(dir / "screen"));
}

// The console's speaker with the device attached, as the runner sets it up.
class ConsoleOnDisk : public DiskAudio {
protected:
    // Plays tones through the console; false when no device was attached.
    bool play(void (*tones)(), bool headless = true) {
        backend = con::HeadlessBackend();
        std::string reason;
        const auto sound = app::open_tones("audio_tests", headless, &reason);
        if (!sound) return false;
        con::attach(&backend);
        tones();
        con::attach(nullptr);
        return sound->playing();
        // Leaving, the sound lets the device play everything out and closes.
    }
    con::HeadlessBackend backend;
};

void two_tones_with_a_change() {
    con::SOUND(200);
    con::DELAY(33);  // inside a half-wave of 200 Hz
    con::SOUND(330);
    con::DELAY(30);
    con::NOSOUND();
}

TEST_F(ConsoleOnDisk, FrequencyChangeHasNoClick) {
    ASSERT_TRUE(play(two_tones_with_a_change));
    const auto found = played();
    ASSERT_EQ(found.size(), 1u) << "no gap at the change";
    const Burst& b = found[0];
    // Every half-wave but the one the stop cuts is whole, of the old
    // frequency (120 samples) or the new one (72.7): a click is a runt.
    std::size_t old_waves = 0;
    while (old_waves < b.runs.size() && b.runs[old_waves] >= 118 && b.runs[old_waves] <= 122) ++old_waves;
    ASSERT_GT(old_waves, 0u);
    for (std::size_t i = old_waves; i + 1 < b.runs.size(); ++i) {
        EXPECT_GE(b.runs[i], 71u) << "half-wave " << i;
        EXPECT_LE(b.runs[i], 74u) << "half-wave " << i;
    }
    EXPECT_NEAR(b.hz(0, old_waves), 200, 4);
    EXPECT_NEAR(b.hz(old_waves, b.runs.size() - 1), 330, 6.6);
    EXPECT_NEAR(static_cast<double>(old_waves * 120) * 1000 / qxtest::RATE, 33, 5);
    EXPECT_NEAR(b.ms(), 63, 5);
    EXPECT_LE(qxtest::largest_step(samples, 0, samples.size()), 2 * b.amplitude);
    EXPECT_EQ(backend.tones(), (std::vector<con::Tone>{{200, 33}, {330, 30}}));
}

void tones_with_a_pause() {
    con::SOUND(300);
    con::DELAY(20);
    con::NOSOUND();
    con::DELAY(40);
    con::SOUND(600);
    con::DELAY(15);
    con::NOSOUND();
}

TEST_F(ConsoleOnDisk, NosoundIsSilenceForItsDelays) {
    ASSERT_TRUE(play(tones_with_a_pause));
    const auto found = played();
    ASSERT_EQ(found.size(), 2u);
    expect_tone(found[0], 300, 20);
    expect_tone(found[1], 600, 15);
    EXPECT_NEAR(static_cast<double>(found[1].start - found[0].end) * 1000 / qxtest::RATE, 40, 5);
}

void one_tone() {
    con::SOUND(440);
    con::DELAY(5);
    con::NOSOUND();
}

TEST_F(ConsoleOnDisk, SettingChoosesWhereTonesGo) {
    // plays: the device got the tone; told: the backend heard of it (the
    // headless record, or the terminal's bell).
    struct Case {
        const char* setting;  // nullptr: unset
        bool headless;
        const char* driver;
        bool plays, told;
    };
    const Case cases[] = {
        {"speaker", true, "disk", true, true},    {nullptr, true, "disk", false, true},
        {"bell", true, "disk", false, true},      {"off", true, "disk", false, true},
        {nullptr, false, "disk", true, false},    {"speaker", false, "disk", true, false},
        {"bell", false, "disk", false, true},     {"off", false, "disk", false, false},
        {nullptr, false, "no-such", false, true}, {"speaker", false, "no-such", false, true},
        {"speaker", true, "no-such", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.setting ? c.setting : "unset") << (c.headless ? " headless" : "")
                                        << " on " << c.driver);
        if (c.setting) setenv("QX_SOUND", c.setting, 1);
        else unsetenv("QX_SOUND");
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        fs::remove(raw);
        EXPECT_EQ(play(one_tone, c.headless), c.plays);
        EXPECT_EQ(!played().empty(), c.plays);
        EXPECT_EQ(backend.tones().size(), c.told ? 1u : 0u);
    }
}

TEST_F(ConsoleOnDisk, SpeakerAskedForThatDoesNotOpenIsToldOnceTheRunEnds) {
    setenv("SDL_AUDIODRIVER", "no-such", 1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(play(one_tone, false));
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(told.rfind("audio_tests: QX_SOUND=speaker, but no sound device opened (", 0), 0u) << told;
    EXPECT_TRUE(told.ends_with("); the bell stood in\n")) << told;
    EXPECT_EQ(backend.tones().size(), 1u) << "the bell rang for the tone";
}

// A tone is no reason to end the program: with no thread to open the device
// on, the bell stands in, and the run is told why when it ends.
TEST_F(ConsoleOnDisk, SpeakerWithNoThreadToOpenItOnLetsTheBellStandIn) {
    con::fail_thread_starts(EAGAIN);
    testing::internal::CaptureStderr();
    const bool plays = play(one_tone, false);
    con::fail_thread_starts(0);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(plays);
    EXPECT_NE(told.find("no sound device opened (cannot start a thread: "), std::string::npos) << told;
    EXPECT_EQ(backend.tones().size(), 1u) << "the bell rang for the tone";
}

TEST_F(ConsoleOnDisk, UnknownSettingIsRefused) {
    setenv("QX_SOUND", "loud", 1);
    std::string reason;
    EXPECT_EQ(app::open_tones("audio_tests", false, &reason), nullptr);
    EXPECT_EQ(reason, "QX_SOUND must be speaker, bell or off, not \"loud\"");
}

}  // namespace

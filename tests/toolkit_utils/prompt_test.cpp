#include "toolkit/prompt.h"

#include <gtest/gtest.h>

#include <ctime>
#include <cstdint>
#include <vector>

#include "console/console.h"
#include "console/key_table.h"
#include "console/keys.h"
#include "support/console_fixture.h"

namespace {

using YesNo = qxtest::ConsoleTest;

TEST_F(YesNo, AnswersOnTheSevenKeysAndPassesOverTheRest) {
    struct Case {
        const char* keys;
        unsigned char answer;
        std::size_t left;  // keys still waiting after the answer
    };
    const Case cases[] = {
        {"\"Y\"", 1, 0},
        {"\"y\"", 1, 0},
        {"Enter", 1, 0},
        {"KeypadEnter", 1, 0},
        {"\"N\"", 0, 0},
        {"\"n\"", 0, 0},
        {"Esc", 0, 0},
        {"\".\"", 0, 0},
        {"Space \"7\" \"q\" Tab Backspace \"y\" \"n\"", 1, 1},
        {"\"x,\" \"n\" \"y\"", 0, 1},
        // Scan codes that equal an answer's character: 89 'Y', 121 'y',
        // 110 'n', 46 '.'.
        {"Shift+F6 Alt+2 Alt+F7 Alt+C Up F12 \"n\"", 0, 0},
    };
    for (const Case& c : cases) {
        con::attach(&backend);
        backend = con::HeadlessBackend();
        script(c.keys);
        EXPECT_EQ(tk::YESNO(), c.answer) << c.keys;
        EXPECT_EQ(backend.keys_left(), c.left) << c.keys;
    }
    EXPECT_EQ(con::model().cells[0].ch, ' ');  // nothing shown
    EXPECT_TRUE(backend.tones().empty());
}

TEST_F(YesNo, WaitsOnWhileNoAnswerComes) {
    script("Space \"abc\" F1");
    EXPECT_THROW(tk::YESNO(), con::KeysExhausted);
}

using FlushBuf = qxtest::ConsoleTest;

TEST_F(FlushBuf, DropsEveryKeyWaitingAndHalfReadOnes) {
    script("F1 \"abc\" Enter");
    EXPECT_EQ(con::GETCH(), 0);  // F1's scan code is still to come
    tk::FLUSHBUF();
    EXPECT_FALSE(con::KBHIT());
    EXPECT_EQ(backend.keys_left(), 0u);
    script("\"z\"");
    EXPECT_EQ(con::GETCH(), 'z');
}

TEST_F(FlushBuf, EmptyBufferReturnsAtOnce) {
    tk::FLUSHBUF();
    EXPECT_FALSE(con::KBHIT());
}

// A console whose keyboard gets a key after a number of looks at the clock:
// a key pressed in the middle of a wait. It also records what the clock said.
class KeyDuringWait : public con::HeadlessBackend {
  public:
    std::time_t clock() override {
        const std::time_t now = HeadlessBackend::clock();
        if (looks == 0) first = now;
        last = now;
        if (++looks == press_after) add_keys(press);
        return now;
    }
    void delay(unsigned ms) override {
        HeadlessBackend::delay(ms);
        slept_ms += ms;
    }
    int press_after = -1;
    long long slept_ms = 0;
    std::vector<std::uint16_t> press;
    int looks = 0;
    std::time_t first = 0, last = 0;
};

class Wait : public ::testing::Test {
  protected:
    void SetUp() override { con::attach(&backend); }
    void TearDown() override { con::attach(nullptr); }
    KeyDuringWait backend;
};

TEST_F(Wait, ZeroOrLessEmptiesTheBufferAndReturnsAtOnce) {
    for (int seconds : {0, -1, -30000}) {
        backend.add_text("abc");
        backend.looks = 0;
        tk::WAIT(seconds);
        EXPECT_EQ(backend.keys_left(), 0u) << seconds;
        EXPECT_EQ(backend.looks, 2) << seconds;  // the start and one look
    }
}

TEST(WaitClock, RunsOutTheTimeWhenNoKeyComes) {
    struct Case {
        int seconds;
        long long ms_into_second;  // where the clock stands at the call
    };
    for (const Case c : {Case{1, 0}, Case{1, 990}, Case{3, 0}, Case{3, 500}, Case{60, 998}}) {
        KeyDuringWait backend;
        con::attach(&backend);
        backend.advance_clock(c.ms_into_second);
        tk::WAIT(c.seconds);
        EXPECT_EQ(backend.last - backend.first, c.seconds) << c.seconds;
        // Whole seconds: the time waited lies between seconds - 1 and seconds,
        // one millisecond a look, and the wait sleeps between its looks
        // rather than spinning on the keyboard.
        const long long waited_ms = backend.looks + backend.slept_ms;
        EXPECT_LE(waited_ms, c.seconds * 1000 + 20) << c.seconds;
        EXPECT_GE(waited_ms, (c.seconds - 1) * 1000) << c.seconds;
        EXPECT_LE(backend.looks, waited_ms / 10 + 2) << c.seconds;
        con::attach(nullptr);
    }
}

TEST_F(Wait, AKeyDuringTheWaitEndsItAndIsConsumed) {
    backend.add_text("typed before");
    backend.press_after = 50;
    backend.press = {con::key::ENTER};
    tk::WAIT(5);
    EXPECT_EQ(backend.looks, 50);  // the key was seen right after the look it came on
    EXPECT_LT(backend.last - backend.first, 5);
    EXPECT_EQ(backend.keys_left(), 0u);
}

TEST_F(Wait, AnExtendedKeyIsTakenWhole) {
    backend.press_after = 10;
    backend.press = {con::key::function_key(1, con::key::NONE)};
    tk::WAIT(5);
    EXPECT_FALSE(con::KBHIT());
}

}  // namespace

/*
 * Runs the toolkit's small console services and checks what they leave in the shared console
 * state: cursor shape and border in the model, tones and clock in the backend, lock bits in the
 * keyboard flags. The screen reading tests go the other way, writing cells into the model and
 * reading them through SCR_IN. The lock switches are also run against a second thread, because the
 * flags byte is shared with the keyboard.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "console/console.h"
#include "support/console_fixture.h"
#include "toolkit/cursor.h"
#include "toolkit/lockkeys.h"
#include "toolkit/screen_read.h"

namespace {

using CursorAndTone = qxtest::ConsoleTest;

TEST_F(CursorAndTone, SwitchesSetTheThreeShapes) {
    tk::CURSOFF();
    EXPECT_EQ(con::model().cursor_shape, con::CURSOR_HIDDEN);
    tk::FULLCURSOR();
    EXPECT_EQ(con::model().cursor_shape, con::CURSOR_BLOCK_COLOUR);
    tk::CURSON();
    EXPECT_EQ(con::model().cursor_shape, con::CURSOR_NORMAL_COLOUR);
}

TEST(CursorShapes, MonochromeShapesOnAMonochromeConsole) {
    // The fixture is not used here, so this test attaches its own monochrome backend.
    con::HeadlessBackend backend(true);
    con::attach(&backend, true);
    tk::FULLCURSOR();
    EXPECT_EQ(con::model().cursor_shape, con::CURSOR_BLOCK_MONO);
    tk::CURSON();
    EXPECT_EQ(con::model().cursor_shape, con::CURSOR_NORMAL_MONO);
    // The backend is a local variable, so it must be detached before it goes out of scope.
    con::attach(nullptr);
}

TEST_F(CursorAndTone, BeepLastsThreeMillisecondsAndLowOnesAreSilent) {
    for (int hz : {18, 0, -5, -1000}) tk::BEEPIT(hz);
    EXPECT_TRUE(backend.tones().empty());
    tk::BEEPIT(19);
    tk::BEEPIT(1000);
    const std::vector<con::Tone> expected{{19, 3}, {1000, 3}};
    EXPECT_EQ(backend.tones(), expected);
    // The silent beeps still took their 3 ms each: 6 beeps, plus the 1 ms look.
    const std::time_t before = con::TIME();
    // The beeps took 18 ms and the first look 1. Adding 980 makes 999, and the second look's own
    // millisecond reaches 1000, where the second turns. Had the four silent beeps taken no time,
    // 12 ms would be missing and the second would not have changed.
    backend.advance_clock(1000 - 6 * 3 - 2);
    EXPECT_EQ(con::TIME(), before + 1);
}

TEST_F(CursorAndTone, BorderTakesTheLowByteOfTheColour) {
    struct Case {
        int color;
        int border;
    };
    // 0x0104 has 4 in its low byte, so the higher byte must not reach the border.
    for (const Case c : {Case{4, 4}, Case{15, 15}, Case{0x0104, 4}, Case{0, 0}}) {
        tk::SET_BORDER_COLOR(c.color);
        EXPECT_EQ(con::model().border, c.border) << "colour " << c.color;
    }
}

using LockKeys = qxtest::ConsoleTest;

TEST_F(LockKeys, EachSwitchTouchesItsOwnBitOnly) {
    struct Case {
        void (*op)();
        const char* name;
        std::uint8_t before, after;
    };
    // Caps Lock is 0x40, Num Lock 0x20 and Scroll Lock 0x10. Starting from 0xBF, where all bits
    // but 0x40 are set, CAPS_ON must give 0xFF; from 0x00 it must give 0x40 alone. The two starts
    // together show that other bits are neither cleared nor set.
    const Case cases[] = {
        {tk::CAPS_ON, "CAPS_ON", 0x00, 0x40},       {tk::CAPS_ON, "CAPS_ON", 0x40, 0x40},
        {tk::CAPS_ON, "CAPS_ON", 0xBF, 0xFF},       {tk::CAPS_OFF, "CAPS_OFF", 0xFF, 0xBF},
        {tk::CAPS_OFF, "CAPS_OFF", 0x00, 0x00},     {tk::NUM_ON, "NUM_ON", 0x00, 0x20},
        {tk::NUM_ON, "NUM_ON", 0xDF, 0xFF},         {tk::NUM_OFF, "NUM_OFF", 0xFF, 0xDF},
        {tk::NUM_OFF, "NUM_OFF", 0x40, 0x40},       {tk::SCROLL_ON, "SCROLL_ON", 0x00, 0x10},
        {tk::SCROLL_ON, "SCROLL_ON", 0xEF, 0xFF},   {tk::SCROLL_OFF, "SCROLL_OFF", 0xFF, 0xEF},
        {tk::SCROLL_OFF, "SCROLL_OFF", 0x60, 0x60},
    };
    for (const Case& c : cases) {
        con::KEYBOARD_FLAGS() = c.before;
        c.op();
        EXPECT_EQ(con::KEYBOARD_FLAGS().load(), c.after)
            << c.name << " on " << static_cast<int>(c.before);
    }
}

TEST_F(LockKeys, SwitchTwiceIsLikeOnce) {
    tk::CAPS_ON();
    tk::CAPS_ON();
    EXPECT_EQ(con::KEYBOARD_FLAGS().load(), 0x40);
    tk::CAPS_OFF();
    tk::CAPS_OFF();
    EXPECT_EQ(con::KEYBOARD_FLAGS().load(), 0x00);
}

// The keyboard interrupt flips shift bits while a switch runs; a switch that
// read, changed and wrote back the byte would now and then undo a flip.
TEST_F(LockKeys, NoShiftChangeIsLostToASwitch) {
    constexpr int flips = 1000000;  // even: the shift bit ends as it began
    // A lost flip shows only when an odd number are lost, so several rounds.
    for (int round = 0; round < 16; ++round) {
        con::KEYBOARD_FLAGS() = 0;
        // Holds the keyboard thread back until the switches are about to start, so that the two
        // loops overlap.
        std::atomic<bool> go{false};
        std::thread keyboard([&go] {
            while (!go) std::this_thread::yield();
            for (int i = 0; i < flips; ++i) con::KEYBOARD_FLAGS().fetch_xor(0x01);
        });
        go = true;
        // Four switches a turn make a million in all, as many as the flips.
        for (int i = 0; i < flips / 4; ++i) {
            tk::CAPS_ON();
            tk::NUM_OFF();
            tk::CAPS_OFF();
            tk::NUM_ON();
        }
        keyboard.join();
        // Each turn ends with Caps Lock off and Num Lock on, which leaves 0x20. An odd number of
        // lost flips would leave the shift bit set and give 0x21.
        ASSERT_EQ(con::KEYBOARD_FLAGS().load(), 0x20) << "round " << round;
    }
}

using ScreenRead = qxtest::ConsoleTest;

TEST_F(ScreenRead, GivesTheCharacterAtAnAbsolutePlace) {
    con::WINDOW(10, 5, 30, 8);  // the window does not shift the place read
    con::model().at(1, 1) = {'A', 0x1F};
    con::model().at(80, 25) = {0xDB, 0x4F};
    con::model().at(12, 6) = {'q', 0x07};
    EXPECT_EQ(tk::SCR_IN(1, 1), 'A');
    EXPECT_EQ(tk::SCR_IN(80, 25), 0xDB);
    EXPECT_EQ(tk::SCR_IN(12, 6), 'q');
    // Column 3 lies left of the window and was never written, so it reads as a blank.
    EXPECT_EQ(tk::SCR_IN(3, 6), ' ');
}

TEST_F(ScreenRead, OffTheScreenIsABlank) {
    // With '#' in all cells, a blank can come only from the range check and not from a
    // neighbouring cell.
    for (auto& cell : con::model().cells) cell = {'#', 0x70};
    // The first four places are one step beyond the left, top, right and bottom edges.
    const int places[][2] = {{0, 1}, {1, 0}, {81, 1}, {1, 26}, {-3, -3}, {1000, 1000}};
    for (const auto& p : places) EXPECT_EQ(tk::SCR_IN(p[0], p[1]), ' ') << p[0] << "," << p[1];
}

}  // namespace

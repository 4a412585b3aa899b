/*
 * Queued keys are read back through GETCH, KBHIT, BIOSKEY and interrupt 16h, to pin down what the
 * different reads return, drop or leave waiting. The fixture's keys and the backend's add_script
 * fill the queue. GETCH may stop halfway through an extended key, with its scan code still to
 * come, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/key_table.h"
#include "console/keys.h"
#include "console/mouse.h"
#include "support/console_fixture.h"

namespace {

using Keyboard = qxtest::ConsoleTest;
namespace key = con::key;

TEST_F(Keyboard, GetchGivesCharactersOrZeroThenTheScanCode) {
    // The low byte of a code is the character, the high byte the scan code. 0x1E61 gives 'a'
    // (0x61) in one read; 0x4800 has a zero low byte and takes two, 0 and then 0x48.
    keys({0x1E61, key::UP, 0x4800, key::KEYPAD_ENTER, key::function_key(11, 0), key::ESC});
    EXPECT_EQ(con::GETCH(), 'a');
    EXPECT_EQ(con::GETCH(), 0);
    EXPECT_EQ(con::KBHIT(), 1) << "the scan code still waits";
    EXPECT_EQ(con::GETCH(), 0x48);
    EXPECT_EQ(con::GETCH(), 0);
    EXPECT_EQ(con::GETCH(), 0x48);
    EXPECT_EQ(con::GETCH(), 13) << "keypad Enter reads as Enter";
    EXPECT_EQ(con::GETCH(), 27) << "F11 is unknown to the standard read and skipped";
    EXPECT_EQ(con::KBHIT(), 0);
    // An exhausted queue throws instead of waiting, so a read too many fails the test rather than
    // hanging it.
    EXPECT_THROW(con::GETCH(), con::KeysExhausted);
}

TEST_F(Keyboard, BioskeyAndTheEnhancedRead) {
    keys({key::HOME, key::CTRL_LEFT, key::CTRL_UP, key::HOME, key::KEYPAD_ENTER, key::CTRL_UP});
    EXPECT_EQ(con::_BIOS_KEYBRD(1), 0x4700) << "a key waits; it is not taken";
    EXPECT_EQ(con::BIOSKEY(0), 0x4700) << "grey keys lose their E0h";
    EXPECT_EQ(con::BIOSKEY(0), 0x7300);
    EXPECT_EQ(con::BIOSKEY(0), 0x4700) << "Ctrl+Up is unknown to the standard read: dropped";
    con::Registers r{};
    r.h.ah = 0x10;
    con::INT86(0x16, &r, &r);
    EXPECT_EQ(r.x.ax, key::KEYPAD_ENTER) << "the enhanced read keeps every key as it came";
    r.h.ah = 0x10;
    con::INT86(0x16, &r, &r);
    EXPECT_EQ(r.x.ax, key::CTRL_UP);
    EXPECT_EQ(con::_BIOS_KEYBRD(1), 0);
}

TEST_F(Keyboard, ScriptsNameKeysCodesAndText) {
    ASSERT_EQ(backend.add_script("Down 0x4800 \"Ab\" # a comment\nEsc F1 Ctrl+Home Alt+x keypadenter"), "");
    // Quoted text turns into a key per character: "Ab" gives 0x1E41 and 0x3062, whose low bytes
    // are 'A' and 'b'. The # comment stops at the line break, so Esc still counts.
    const std::uint16_t expected[] = {key::DOWN, 0x4800, 0x1E41, 0x3062, key::ESC, 0x3B00,
                                      key::CTRL_HOME, 0x2D00, key::KEYPAD_ENTER};
    for (std::uint16_t e : expected) {
        con::Registers r{};
        r.h.ah = 0x10;
        con::INT86(0x16, &r, &r);
        EXPECT_EQ(r.x.ax, e);
    }
    EXPECT_NE(backend.add_script("Nokey"), "");
    EXPECT_NE(backend.add_script("\"open"), "");
    // Five hex digits do not fit a 16-bit key code.
    EXPECT_NE(backend.add_script("0x12345"), "");
}

// The loader takes no wheel: a notch a backend reads reaches none of its
// readers; the pager's reads get it as an extended key of its own.
TEST_F(Keyboard, TheWheelIsAKeyOnlyToAProgramThatTakesIt) {
    ASSERT_EQ(backend.add_script("WheelDown a WheelUp WheelUp b WheelDown"), "");
    EXPECT_EQ(con::KBHIT(), 1);
    EXPECT_EQ(con::GETCH(), 'a');
    EXPECT_EQ(con::BIOSKEY(1), 0x3062) << "the notches before b are not waiting keys";
    con::Registers r{};
    r.h.ah = 0x11;
    con::INT86(0x16, &r, &r);
    EXPECT_EQ(r.x.ax, 0x3062);
    EXPECT_EQ(con::BIOSKEY(0), 0x3062);
    EXPECT_EQ(con::KBHIT(), 0);

    con::set_wheel_keys(true);
    ASSERT_EQ(backend.add_script("WheelUp WheelDown"), "");
    EXPECT_EQ(con::BIOSKEY(1), key::WHEEL_UP);
    EXPECT_EQ(con::BIOSKEY(0), key::WHEEL_UP);
    EXPECT_EQ(con::GETCH(), 0);
    EXPECT_EQ(con::GETCH(), key::scan::WHEEL_DOWN);
    con::set_wheel_keys(false);
}

}  // namespace

namespace {

TEST(Attach, StartsWithNoHalfReadKey) {
    con::HeadlessBackend first(std::vector<std::uint16_t>{con::key::UP});
    con::attach(&first);
    EXPECT_EQ(con::GETCH(), 0);  // the scan code is left waiting
    con::HeadlessBackend second(std::vector<std::uint16_t>{0x1E61});
    // Attaching must forget the scan code left over from the first backend; otherwise the next
    // GETCH would give 0x48 instead of 'a'.
    con::attach(&second);
    EXPECT_EQ(con::GETCH(), 'a');
    // Both backends are locals, so the console lets go before they are destroyed.
    con::attach(nullptr);
}

}  // namespace

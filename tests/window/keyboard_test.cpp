// Window key events to BIOS codes across the keyboard, and the flag byte
// following the locks.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "console/console.h"
#include "console/window/keyboard.h"
#include "toolkit/lockkeys.h"

namespace {

// The left-hand keys stand for each modifier; the right-hand ones are not tried as modifiers in
// these tests.
constexpr std::uint16_t S = KMOD_LSHIFT, C = KMOD_LCTRL, A = KMOD_LALT;
// Bits of the BIOS keyboard flag byte: 10h is Scroll Lock, 20h Num Lock and 40h Caps Lock, while
// the low four bits tell which shift keys are down.
constexpr std::uint8_t NUM = 0x20, CAPS = 0x40;

SDL_KeyboardEvent event(SDL_Scancode scancode, std::uint16_t mod = KMOD_NONE, bool repeat = false) {
    SDL_KeyboardEvent e{};
    e.type = SDL_KEYDOWN;
    e.state = SDL_PRESSED;
    e.repeat = repeat;
    e.keysym.scancode = scancode;
    e.keysym.mod = mod;
    return e;
}

// The flag byte is set to locks before the key goes down. In code the high byte is the scan code
// and the low byte the character: 1E61h is key 1Eh giving a (61h). An empty code means the key
// gives the program nothing.
struct Case {
    SDL_Scancode key;
    std::uint16_t mod;
    std::uint8_t locks;
    std::optional<std::uint16_t> code;
};

// The flag byte is global and outlives a test, so it is cleared on both sides. The keyboard object
// is new for each test.
class WindowKeys : public ::testing::Test {
protected:
    void SetUp() override { con::KEYBOARD_FLAGS() = 0; }
    void TearDown() override { con::KEYBOARD_FLAGS() = 0; }
    // The result depends on the flag byte as well as on mod, and pressing a lock or shift key also
    // changes that byte.
    std::optional<std::uint16_t> press(SDL_Scancode key, std::uint16_t mod = KMOD_NONE) {
        return keyboard.key_down(event(key, mod));
    }
    con::win::Keyboard keyboard;
};

// A low byte of 0 marks a key without a character, known by its scan code alone, as Alt+A is
// 1E00h. Where modifiers meet, Ctrl wins over Shift (Ctrl+Shift+Z is 2C1Ah) and Alt over Ctrl
// (Ctrl+Alt+Q is 1000h).
TEST_F(WindowKeys, EventsGiveTheCodesOfThePcKeyboard) {
    const Case cases[] = {
        // Letters with each modifier, and Caps Lock against Shift.
        {SDL_SCANCODE_A, 0, 0, 0x1E61}, {SDL_SCANCODE_A, S, 0, 0x1E41}, {SDL_SCANCODE_A, C, 0, 0x1E01},
        {SDL_SCANCODE_A, A, 0, 0x1E00}, {SDL_SCANCODE_A, 0, CAPS, 0x1E41}, {SDL_SCANCODE_A, S, CAPS, 0x1E61},
        {SDL_SCANCODE_Z, C | S, 0, 0x2C1A}, {SDL_SCANCODE_Q, A | C, 0, 0x1000},
        // Digits; Caps Lock leaves them alone.
        {SDL_SCANCODE_1, 0, CAPS, 0x0231}, {SDL_SCANCODE_1, S, 0, 0x0221}, {SDL_SCANCODE_2, C, 0, 0x0300},
        {SDL_SCANCODE_6, C, 0, 0x071E}, {SDL_SCANCODE_1, C, 0, std::nullopt}, {SDL_SCANCODE_1, A, 0, 0x7800},
        {SDL_SCANCODE_0, A, 0, 0x8100}, {SDL_SCANCODE_EQUALS, A, 0, 0x8300},
        {SDL_SCANCODE_SLASH, S, 0, 0x353F}, {SDL_SCANCODE_LEFTBRACKET, C, 0, 0x1A1B},
        // The grey block carries E0h; the keypad follows Num Lock, Shift turning it.
        {SDL_SCANCODE_UP, 0, 0, 0x48E0}, {SDL_SCANCODE_UP, 0, NUM, 0x48E0}, {SDL_SCANCODE_UP, C, 0, 0x8DE0},
        {SDL_SCANCODE_UP, A, 0, 0x9800}, {SDL_SCANCODE_HOME, 0, 0, 0x47E0}, {SDL_SCANCODE_DELETE, 0, 0, 0x53E0},
        {SDL_SCANCODE_KP_8, 0, 0, 0x4800}, {SDL_SCANCODE_KP_8, 0, NUM, 0x4838}, {SDL_SCANCODE_KP_8, S, NUM, 0x4800},
        {SDL_SCANCODE_KP_8, S, 0, 0x4838}, {SDL_SCANCODE_KP_7, 0, 0, 0x4700}, {SDL_SCANCODE_KP_5, 0, 0, 0x4C00},
        {SDL_SCANCODE_KP_PERIOD, 0, NUM, 0x532E}, {SDL_SCANCODE_KP_4, C, 0, 0x7300}, {SDL_SCANCODE_LEFT, C, 0, 0x73E0},
        {SDL_SCANCODE_KP_MINUS, 0, 0, 0x4A2D}, {SDL_SCANCODE_KP_MULTIPLY, 0, 0, 0x372A},
        {SDL_SCANCODE_KP_DIVIDE, 0, 0, 0xE02F},
        // Enter against keypad Enter.
        {SDL_SCANCODE_RETURN, 0, 0, 0x1C0D}, {SDL_SCANCODE_RETURN, C, 0, 0x1C0A},
        {SDL_SCANCODE_KP_ENTER, 0, 0, 0xE00D}, {SDL_SCANCODE_KP_ENTER, C, 0, 0xE00A},
        {SDL_SCANCODE_KP_ENTER, A, 0, 0xA600},
        // Tab, Esc, Backspace, Space.
        {SDL_SCANCODE_TAB, 0, 0, 0x0F09}, {SDL_SCANCODE_TAB, S, 0, 0x0F00}, {SDL_SCANCODE_TAB, C, 0, 0x9400},
        {SDL_SCANCODE_ESCAPE, 0, 0, 0x011B}, {SDL_SCANCODE_ESCAPE, A, 0, 0x0100},
        {SDL_SCANCODE_BACKSPACE, 0, 0, 0x0E08}, {SDL_SCANCODE_BACKSPACE, C, 0, 0x0E7F},
        {SDL_SCANCODE_SPACE, S, 0, 0x3920},
        // Shift keys and keys the PC had not give nothing.
        {SDL_SCANCODE_LSHIFT, S, 0, std::nullopt}, {SDL_SCANCODE_RCTRL, C, 0, std::nullopt},
        {SDL_SCANCODE_APPLICATION, 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        // The whole byte is overwritten, so flags left by the case before, such as those of a
        // shift key, do not reach this one.
        con::KEYBOARD_FLAGS() = c.locks;
        const auto got = press(c.key, c.mod);
        // The locks are widened to int because a uint8_t would print as a character. A missing
        // code prints as 0.
        EXPECT_EQ(got, c.code) << SDL_GetScancodeName(c.key) << " mod " << std::hex << c.mod << " locks "
                               << int{c.locks} << " gave " << got.value_or(0);
    }
}

// The PC's function keys in their four planes: F1-F10 in runs from 3Bh, 54h,
// 5Eh and 68h, F11 and F12 apart at 85h up.
TEST_F(WindowKeys, FunctionKeysWithEachModifier) {
    // The scan codes of F1 and F11 under one modifier; the other keys count up from these two.
    struct Plane {
        std::uint16_t mod;
        std::uint8_t f1, f11;
    };
    const Plane planes[] = {{0, 0x3B, 0x85}, {S, 0x54, 0x87}, {C, 0x5E, 0x89}, {A, 0x68, 0x8B}};
    const SDL_Scancode keys[] = {SDL_SCANCODE_F1, SDL_SCANCODE_F2, SDL_SCANCODE_F3, SDL_SCANCODE_F4,
                                 SDL_SCANCODE_F5, SDL_SCANCODE_F6, SDL_SCANCODE_F7, SDL_SCANCODE_F8,
                                 SDL_SCANCODE_F9, SDL_SCANCODE_F10, SDL_SCANCODE_F11, SDL_SCANCODE_F12};
    for (const Plane& p : planes)
        for (int n = 0; n < 12; ++n) {
            // Index 10 is F11, so the second run starts again from f11. Ctrl+F10 is 5Eh + 9 = 67h,
            // and Ctrl+F12 is 89h + 11 - 10 = 8Ah. The shift by 8 below leaves the character byte
            // 0.
            const int scan = n < 10 ? p.f1 + n : p.f11 + n - 10;
            EXPECT_EQ(press(keys[n], p.mod), scan << 8) << "F" << n + 1 << " mod " << std::hex << p.mod;
        }
}

// The steps build on each other through the one flag byte, so their order matters.
TEST_F(WindowKeys, LockKeysTurnTheirFlagAndTheToolkitsSwitchesCount) {
    press(SDL_SCANCODE_NUMLOCKCLEAR);
    EXPECT_EQ(con::KEYBOARD_FLAGS() & NUM, NUM);
    // With Num Lock on, the keypad key gives the digit 8 (38h). After the second press below it is
    // the Up arrow again, with character 0.
    EXPECT_EQ(press(SDL_SCANCODE_KP_8), 0x4838);
    // Held down, the key repeats without turning the lock again.
    keyboard.key_down(event(SDL_SCANCODE_NUMLOCKCLEAR, KMOD_NONE, true));
    EXPECT_EQ(con::KEYBOARD_FLAGS() & NUM, NUM);
    press(SDL_SCANCODE_NUMLOCKCLEAR);
    EXPECT_EQ(press(SDL_SCANCODE_KP_8), 0x4800);

    // The toolkit switches Caps Lock on without a key event, yet the next letter is a capital B
    // (42h). The Caps Lock key then turns off what the toolkit turned on, which shows that both
    // work on the same flag.
    tk::CAPS_ON();
    EXPECT_EQ(press(SDL_SCANCODE_B), 0x3042);
    press(SDL_SCANCODE_CAPSLOCK);
    EXPECT_EQ(press(SDL_SCANCODE_B), 0x3062);
    press(SDL_SCANCODE_SCROLLLOCK);
    // Num Lock and Caps Lock were both turned off above, so Scroll Lock is the only one of the
    // three lock bits left.
    EXPECT_EQ(con::KEYBOARD_FLAGS() & 0x70, 0x10);
}

TEST_F(WindowKeys, FlagByteFollowsTheKeyboardAndItsShifts) {
    // The lock state given by the window system replaces the three lock bits without any key being
    // pressed.
    keyboard.sync_locks(KMOD_NUM | KMOD_CAPS);
    EXPECT_EQ(con::KEYBOARD_FLAGS() & 0x70, NUM | CAPS);
    press(SDL_SCANCODE_LSHIFT, KMOD_LSHIFT | KMOD_LCTRL);
    // Left Shift is 02h and Ctrl is 04h, together 06h. They come from the modifiers the event
    // carries, so Ctrl counts although its own key was never pressed here.
    EXPECT_EQ(con::KEYBOARD_FLAGS() & 0x0F, 0x06);
    keyboard.sync_locks(KMOD_NONE);
    EXPECT_EQ(con::KEYBOARD_FLAGS() & 0x70, 0);
    EXPECT_EQ(con::KEYBOARD_FLAGS() & 0x0F, 0x06);  // locks only
}

// While Alt is held the digits give no key but build up a decimal number: 2, 22, 224. Letting go
// of Alt delivers it.
TEST_F(WindowKeys, AltWithKeypadDigitsTypesTheCharacterOfThatNumber) {
    EXPECT_EQ(press(SDL_SCANCODE_KP_2, A), std::nullopt);
    EXPECT_EQ(press(SDL_SCANCODE_KP_2, A), std::nullopt);
    EXPECT_EQ(press(SDL_SCANCODE_KP_4, A), std::nullopt);
    SDL_KeyboardEvent up = event(SDL_SCANCODE_LALT);
    up.type = SDL_KEYUP;
    EXPECT_EQ(keyboard.key_up(up), 0x00E0);  // 224: scan code 0, character E0h
    // The first release used the number up, so letting go of Alt again without new digits types
    // nothing.
    EXPECT_EQ(keyboard.key_up(up), std::nullopt);
}

}  // namespace

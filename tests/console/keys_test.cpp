/*
 * Checks how key codes are made from characters, function keys and cursor keys with modifiers, and
 * how an enhanced code is reduced to the standard read's form. The functions are called directly,
 * with no console attached. A code is the scan code times 256 plus the character: 'a' is 1Eh and
 * 61h, so 0x1E61.
 */
#include <gtest/gtest.h>

#include "console/key_chars.h"
#include "console/key_table.h"
#include "console/keys.h"

namespace {

namespace key = con::key;

TEST(KeyCodes, CharactersCarryTheirUsLayoutScanCodes) {
    struct Case { unsigned char c; std::uint16_t code; };
    // The low byte is not always the character asked for: 0x7F gives 0x0E08. Control characters
    // use their letter's scan code, so 0x01 has the 1Eh of 'a'.
    const Case cases[] = {
        {'a', 0x1E61}, {'A', 0x1E41}, {'z', 0x2C7A}, {'1', 0x0231}, {'!', 0x0221},
        {'0', 0x0B30}, {'-', 0x0C2D}, {'=', 0x0D3D}, {'[', 0x1A5B}, {'\\', 0x2B5C},
        {'|', 0x2B7C}, {';', 0x273B}, {'\'', 0x2827}, {'`', 0x2960}, {'/', 0x352F},
        {'?', 0x353F}, {' ', 0x3920}, {'\r', 0x1C0D}, {'\t', 0x0F09}, {0x1B, 0x011B},
        {0x7F, 0x0E08}, {0x01, 0x1E01}, {0x11, 0x1011},
    };
    for (const Case& c : cases) EXPECT_EQ(key::for_char(c.c), c.code) << int(c.c);
    EXPECT_FALSE(key::for_char(0xB0).has_value());
}

TEST(KeyCodes, FunctionAndCursorKeysWithModifiers) {
    // F1 to F10 run on from a base for each modifier: plain F1 is 3Bh, and F5 is 3Bh + 4 = 3Fh.
    // F11 and F12 lie outside those runs.
    EXPECT_EQ(key::function_key(1, key::NONE), 0x3B00);
    EXPECT_EQ(key::function_key(10, key::SHIFT), 0x5D00);
    EXPECT_EQ(key::function_key(1, key::CTRL), 0x5E00);
    EXPECT_EQ(key::function_key(2, key::ALT), 0x6900);
    EXPECT_EQ(key::function_key(12, key::NONE), 0x8600);
    EXPECT_EQ(key::function_key(11, key::ALT), 0x8B00);
    EXPECT_EQ(key::cursor_key(key::LEFT, key::CTRL), 0x73E0);
    EXPECT_EQ(key::cursor_key(key::RIGHT, key::CTRL), 0x74E0);
    EXPECT_EQ(key::cursor_key(key::END, key::CTRL), 0x75E0);
    EXPECT_EQ(key::cursor_key(key::HOME, key::CTRL), 0x77E0);
    EXPECT_EQ(key::cursor_key(key::UP, key::ALT), 0x9800);
    // Several modifiers: Alt before Ctrl before Shift, whichever way the key came.
    EXPECT_EQ(key::function_key(5, key::CTRL | key::SHIFT), 0x6200);
    EXPECT_EQ(key::for_pc_key({0x3F}, key::CTRL | key::SHIFT, 0), 0x6200);
    EXPECT_EQ(key::function_key(5, key::CTRL | key::ALT), 0x6C00);
    EXPECT_EQ(key::cursor_key(key::UP, key::CTRL | key::ALT), 0x9800);
    EXPECT_EQ(key::alt_with('x'), 0x2D00);
    EXPECT_EQ(key::alt_with('1'), 0x7800);
}

TEST(KeyCodes, StandardReadForms) {
    struct Case { std::uint16_t enhanced; std::optional<std::uint16_t> standard; };
    // A low E0h is cleared unless the scan code is 0, and a high E0h is replaced by the main key's
    // scan code, as 0xE02F becomes 0x352F. An empty result is a key the standard read drops.
    const Case cases[] = {
        {0x48E0, 0x4800}, {0x4800, 0x4800}, {0xE00D, 0x1C0D}, {0xE02F, 0x352F},
        {0x73E0, 0x7300}, {0x8DE0, std::nullopt}, {0x8500, std::nullopt}, {0x1E61, 0x1E61},
        {0x84E0, 0x8400},
        // Alt with 224 on the keypad has no scan code: its E0h is the character.
        {0x00E0, 0x00E0},
        {0xE00A, 0x1C0A},  // Ctrl with keypad Enter
    };
    for (const Case& c : cases) EXPECT_EQ(key::standard_form(c.enhanced), c.standard) << std::hex << c.enhanced;
}

}  // namespace

// The viewer's key pair, video mode and cursor keeping, on the headless console.
#include "vyk/services.h"

#include "console/key_chars.h"
#include "console/keys.h"
#include "support/console_fixture.h"

namespace {

using qxtest::ConsoleTest;

// The key word carries the scan code in its high byte and the character in its low byte: 0x3B00
// gives scan 0x3B and character 0.
struct KeyCase {
    std::uint16_t key;
    unsigned char scan, ch;
};

TEST_F(ConsoleTest, GetkeySplitsTheKeyIntoScanAndCharacter) {
    const KeyCase cases[] = {{*con::key::for_char('a'), 0x1E, 0x61},
                             {con::key::ESC, 0x01, 0x1B},
                             {con::key::SPACE, 0x39, 0x20},
                             {con::key::HOME, 0x47, 0x00},  // grey Home: E0h read as 00h
                             {0x4700, 0x47, 0x00},          // keypad Home
                             {0x3B00, 0x3B, 0x00}};         // F1
    // All keys are queued before the first is read, so GETKEY must take one per call and in order.
    for (const KeyCase& c : cases) keys({c.key});
    for (const KeyCase& c : cases) {
        vyk::GETKEY();
        EXPECT_EQ(vyk::SCANCODE, c.scan) << std::hex << c.key;
        EXPECT_EQ(vyk::CHARCODE, c.ch) << std::hex << c.key;
    }
}

TEST_F(ConsoleTest, VideoModeIsThreeInColourAndSevenInMonochrome) {
    EXPECT_EQ(vyk::GET_VIDEO_MODE(), 3);
    // Attaching again with true makes the same console monochrome.
    con::attach(&backend, true);
    EXPECT_EQ(vyk::GET_VIDEO_MODE(), 7);
}

TEST_F(ConsoleTest, ACursorComesBackWithItsPlaceAndShape) {
    for (const std::uint16_t shape : {con::CURSOR_HIDDEN, con::CURSOR_BLOCK_COLOUR, con::CURSOR_NORMAL_COLOUR}) {
        con::GOTOXY(12, 7);
        con::Registers r{};
        // Interrupt 10h, function 01h sets the cursor shape from CX, which allows any shape to be
        // tried, the hidden one included.
        r.h.ah = 0x01;
        r.x.cx = shape;
        con::INT86(0x10, &r, &r);
        vyk::csavetype saved{};
        vyk::SAVE_CURSOR(&saved);
        // Row in the high byte and column in the low, both from 0, while GOTOXY counts from 1:
        // column 12, row 7 becomes 0x060B.
        EXPECT_EQ(saved.curloc, 0x060B);
        EXPECT_EQ(saved.curmode, shape);
        // Moves the cursor away first, so a restore that did nothing would be seen.
        con::GOTOXY(1, 1);
        con::_SETCURSORTYPE(con::NORMALCURSOR);
        vyk::RESTORE_CURSOR(&saved);
        EXPECT_EQ(con::WHEREX(), 12);
        EXPECT_EQ(con::WHEREY(), 7);
        EXPECT_EQ(con::model().cursor_shape, shape);
    }
}

}  // namespace

/*
 * Feeds the byte strings terminals send to a KeyDecoder and compares the keys that come out, as
 * BIOS codes and in some tests with their modifiers. Bytes go in through feed, which appends
 * finished keys and holds back what could still grow; flush stands for the end of the escape delay
 * and settles what is held. Most tests are tables run through expect_cases with a new decoder for
 * each row. Others cut the same bytes into pieces, call pending between feeds, or add a terminal
 * entry's own strings before decoding.
 */
#include "console/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "console/keys.h"

namespace con::term {
// GoogleTest finds this by argument-dependent lookup, so it has to be in DecodedKey's own
// namespace. Failures then show codes in hex, as the tables write them.
void PrintTo(const DecodedKey& k, std::ostream* os) { *os << std::hex << k.code << " mods " << k.mods; }
}  // namespace con::term

namespace {

using con::term::DecodedKey;
using con::term::KeyDecoder;
using Keys = std::vector<std::uint16_t>;
using Decoded = std::vector<DecodedKey>;

// A key's code has the scan code in its high byte and the character in its low byte: 0x1E61 is
// scan code 0x1E with 'a' (0x61). Keys without a character mostly have 0 there.
struct Case {
    const char* name;
    // A std::string, not a pointer, so that a case can hold a NUL byte or be put together from
    // parts.
    std::string bytes;
    Keys keys;
};

Keys codes(const Decoded& decoded) {
    Keys keys;
    for (const DecodedKey& k : decoded) keys.push_back(k.code);
    return keys;
}

// The flush settles whatever the feed left pending, so the result is complete and the decoder can
// be used again. It is taken by reference to keep the strings a test has added to it.
Decoded decode_with_modifiers(KeyDecoder& decoder, const std::string& bytes) {
    Decoded keys;
    decoder.feed(bytes, &keys);
    decoder.flush(&keys);
    return keys;
}

Keys decode_all(KeyDecoder& decoder, const std::string& bytes) { return codes(decode_with_modifiers(decoder, bytes)); }

// The bytes fed in pieces of these lengths, then the rest, all within the
// escape delay.
Keys decode_in_pieces(KeyDecoder& decoder, const std::string& bytes, const std::vector<std::size_t>& pieces) {
    // One list collects the keys of all pieces, and flush comes only after the last one: a flush
    // between them would turn a split sequence into separate keys. The lengths may add up to the
    // size of bytes, which leaves an empty rest, but not to more, or substr throws.
    Decoded keys;
    std::size_t at = 0;
    for (std::size_t length : pieces) {
        decoder.feed(bytes.substr(at, length), &keys);
        at += length;
    }
    decoder.feed(bytes.substr(at), &keys);
    decoder.flush(&keys);
    return codes(keys);
}

void expect_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // A new decoder for each case, so that nothing held or learnt in one row can change the
        // next.
        KeyDecoder decoder;
        EXPECT_EQ(decode_all(decoder, c.bytes), c.keys) << c.name;
    }
}

TEST(KeyDecoder, PlainBytesAreUsLayoutKeys) {
    // A capital has its letter's scan code and only another character: Q is 0x10 with 0x51. The
    // NUL is built by count because a literal passed as a pointer would end at it.
    expect_cases({
        {"letter", "a", {0x1E61}},
        {"capital", "Q", {0x1051}},
        {"digit and punctuation", "7/", {0x0837, 0x352F}},
        {"Enter is CR", "\r", {0x1C0D}},
        {"Backspace sends DEL", "\x7f", {0x0E08}},
        {"Tab", "\t", {0x0F09}},
        {"Ctrl+A", "\x01", {0x1E01}},
        {"a byte no key gives is dropped", std::string(1, '\0') + "x", {0x2D78}},
    });
}

TEST(KeyDecoder, GreyCursorBlockInCsiAndSs3Forms) {
    using namespace con::key;
    // CSI and SS3 forms of a cursor key must give one code. In "1;2A" the second number is 1 plus
    // the modifier bits (Shift 1, Alt 2, Ctrl 4, Meta 8), so 2 is Shift, which leaves the code of
    // Up as it is.
    expect_cases({
        {"CSI Up", "\x1b[A", {UP}},
        {"SS3 Up (keypad transmit mode)", "\x1bOA", {UP}},
        {"SS3 Down, Right, Left", "\x1bOB\x1bOC\x1bOD", {DOWN, RIGHT, LEFT}},
        {"CSI Home, End", "\x1b[H\x1b[F", {HOME, END}},
        {"SS3 Home, End", "\x1bOH\x1bOF", {HOME, END}},
        {"tilde Home, Ins, Del, End, PgUp, PgDn", "\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~",
         {HOME, INS, DEL, END, PGUP, PGDN}},
        {"rxvt Home, End", "\x1b[7~\x1b[8~", {HOME, END}},
        {"Shift+Up stays Up", "\x1b[1;2A", {UP}},
    });
}

TEST(KeyDecoder, ControlAndAltWithTheCursorBlock) {
    using namespace con::key;
    // The number after the semicolon less 1 gives the bits: 5 is Ctrl (4), 6 is Ctrl and Shift (4
    // + 1), 3 is Alt (2) and 9 is Meta (8). rxvt puts the modifier in the final byte instead, ^
    // for Ctrl, and old xterm puts the number straight after SS3.
    expect_cases({
        {"Ctrl+Left", "\x1b[1;5D", {CTRL_LEFT}},
        {"Ctrl+Right", "\x1b[1;5C", {CTRL_RIGHT}},
        {"Ctrl+Home", "\x1b[1;5H", {CTRL_HOME}},
        {"Ctrl+End", "\x1b[1;5F", {CTRL_END}},
        {"Ctrl+PgUp", "\x1b[5;5~", {CTRL_PGUP}},
        {"Ctrl+PgDn", "\x1b[6;5~", {CTRL_PGDN}},
        {"Ctrl+Del", "\x1b[3;5~", {CTRL_DEL}},
        {"Ctrl+Shift+Up counts as Ctrl", "\x1b[1;6A", {CTRL_UP}},
        {"Alt+Up", "\x1b[1;3A", {0x9800}},
        {"Meta+Down counts as Alt", "\x1b[1;9B", {0xA000}},
        {"rxvt Ctrl+Home", "\x1b[7^", {CTRL_HOME}},
        {"old xterm Ctrl+Left", "\x1bO5D", {CTRL_LEFT}},
    });
}

TEST(KeyDecoder, FunctionKeysWithModifiers) {
    // The tilde numbers have gaps, so a key can't be found by subtracting from 11: F10 is 21, but
    // F11 is 23. The codes have a gap too, with F10 at 0x4400 and F11 at 0x8500.
    expect_cases({
        {"SS3 F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {0x3B00, 0x3C00, 0x3D00, 0x3E00}},
        {"tilde F1, F5, F10, F11, F12", "\x1b[11~\x1b[15~\x1b[21~\x1b[23~\x1b[24~",
         {0x3B00, 0x3F00, 0x4400, 0x8500, 0x8600}},
        {"Linux console F1, F5", "\x1b[[A\x1b[[E", {0x3B00, 0x3F00}},
        {"Shift+F1", "\x1b[1;2P", {0x5400}},
        {"Ctrl+F5", "\x1b[15;5~", {0x6200}},
        {"Alt+F2", "\x1b[1;3Q", {0x6900}},
        {"Shift+F12", "\x1b[24;2~", {0x8800}},
        {"old xterm Shift+F3", "\x1bO2R", {0x5600}},
    });
}

// Two modifiers at once: Alt counts before Ctrl, Ctrl before Shift, as the
// BIOS and the window have it.
TEST(KeyDecoder, FunctionKeysWithTwoModifiersFollowTheBiosRule) {
    // For "15;7~", 7 - 1 = 6 is Alt (2) and Ctrl (4). Alt wins, so F5 is four after Alt+F1's
    // 0x6800, which gives 0x6C00. With Ctrl and Shift the same key is four after Ctrl+F1's 0x5E00,
    // 0x6200.
    expect_cases({
        {"Ctrl+Shift+F5 counts as Ctrl", "\x1b[15;6~", {0x6200}},
        {"Ctrl+Alt+F5 counts as Alt", "\x1b[15;7~", {0x6C00}},
        {"Shift+Alt+F1 counts as Alt", "\x1b[1;4P", {0x6800}},
        {"Ctrl+Shift+Alt+F12 counts as Alt", "\x1b[24;8~", {0x8C00}},
        {"rxvt Ctrl+Shift+F5 counts as Ctrl", "\x1b[15@", {0x6200}},
    });
}

TEST(KeyDecoder, KeypadInApplicationMode) {
    using namespace con::key;
    // The letters p to y stand for the digits 0 to 9, but the codes wanted are those of the cursor
    // keys printed on them, with no character: p gives Ins, 0x5200. The operators do keep their
    // characters, as in 0x372A for *.
    expect_cases({
        {"keypad Enter", "\x1bOM", {KEYPAD_ENTER}},
        {"SS3 p-y are the keypad with Num Lock off", "\x1bOp\x1bOq\x1bOr\x1bOs\x1bOt\x1bOu\x1bOv\x1bOw\x1bOx\x1bOy",
         {0x5200, 0x4F00, 0x5000, 0x5100, 0x4B00, 0x4C00, 0x4D00, 0x4700, 0x4800, 0x4900}},
        {"SS3 n is keypad Del", "\x1bOn", {0x5300}},
        {"Ctrl with the keypad in SS3 form", "\x1bO5t\x1bO5u", {0x7300, 0x8F00}},
        {"keypad operators", "\x1bOj\x1bOk\x1bOm\x1bOo\x1bOX", {0x372A, 0x4E2B, 0x4A2D, 0xE02F, 0x0D3D}},
        {"keypad 5 with Num Lock off", "\x1b[E", {0x4C00}},
        {"Shift+Tab", "\x1b[Z", {SHIFT_TAB}},
    });
}

// Every form reaches the PC's table, so a modifier the terminal reports gives
// the code the PC's keyboard gave, not nothing.
TEST(KeyDecoder, ModifiedKeypadAndCharacterKeysAreThePcs) {
    // These are mostly in the form CSI key;modifiers u, where the key is a character's number (45
    // is -) or one of the protocol's own for the keypad. Both numbers of the 7 key, 57406 and
    // 57423, must end at the same code with Ctrl.
    expect_cases({
        {"Ctrl with keypad * in SS3 form", "\x1bO5j", {0x9600}},
        {"Ctrl+KP*, Alt+KP/, Alt+KP Enter", "\x1b[57411;5u\x1b[57410;3u\x1b[57414;3u", {0x9600, 0xA400, 0xA600}},
        {"Ctrl+KP Enter", "\x1b[57414;5u", {0xE00A}},
        {"Ctrl+KP 7 with Num Lock on, and KP Home", "\x1b[57406;5u\x1b[57423;5u", {0x7700, 0x7700}},
        {"Ctrl+-, Ctrl+2, Ctrl+6", "\x1b[45;5u\x1b[50;5u\x1b[54;5u", {0x0C1F, 0x0300, 0x071E}},
        {"Alt+-, Alt+[", "\x1b[45;3u\x1b[91;3u", {0x8200, 0x1A00}},
        {"Ctrl+Space, Alt+Space", "\x1b[32;5u\x1b[32;3u", {0x3920, 0x3920}},
        {"Alt+Esc, Ctrl+Enter, Alt+Tab, Ctrl+Backspace", "\x1b[27;3u\x1b[13;5u\x1b[9;3u\x1b[127;5u",
         {0x0100, 0x1C0A, 0xA500, 0x0E7F}},
    });
}

TEST(KeyDecoder, EscPrefixedAlt) {
    using namespace con::key;
    // Esc joins the next key only where that gives an Alt code; otherwise both keys come out, Esc
    // first. So ESC x is the single 0x2D00, while ESC ; stays two keys. The literal "\x1b" "1" is
    // split because a hex escape takes in every hex digit after it.
    expect_cases({
        {"Alt+x", "\x1bx", {0x2D00}},
        {"Alt+X", "\x1bX", {0x2D00}},
        {"Alt+1", "\x1b" "1", {0x7800}},
        {"Esc then a key with no Alt form", "\x1b;", {ESC, 0x273B}},
        {"Esc then Enter", "\x1b\r", {ESC, ENTER}},
        {"Esc twice", "\x1b\x1b", {ESC, ESC}},
        {"rxvt's Alt with a cursor or function key", "\x1b\x1b[A\x1b\x1b[11~", {0x9800, 0x6800}},
        {"Esc before a sequence that takes no Alt", "\x1b\x1b[Z", {ESC, SHIFT_TAB}},
    });
}

TEST(KeyDecoder, TypedCharactersBecomeCodePage437Bytes) {
    // A character outside ASCII has no scan code here, only its code page 437 byte: C3 A9 is
    // U+00E9, which is 0x82 there. Whatever has no such byte is dropped without harming the key
    // after it.
    expect_cases({
        {"e acute", "\xc3\xa9", {0x0082}},
        {"box drawing", "\xe2\x94\x82", {0x00B3}},
        {"no such character on the PC", "\xe2\x82\xac" "a", {0x1E61}},
        {"a stray continuation byte", "\x80" "a", {0x1E61}},
    });
}

TEST(KeyDecoder, NoiseNeverTurnsIntoKeys) {
    // Two things matter in each row: the bad sequence gives no key, and ordinary keys after it
    // still arrive. The byte that cuts a sequence short is not lost with it, so the CR in
    // "\x1b[1\r" is Enter. The last row has no $r after the digit, so it is not yet a report, and
    // the flush turns it into typed keys.
    expect_cases({
        {"device attributes report", "\x1b[?1;2c", {}},
        {"unknown tilde number", "\x1b[99~", {}},
        {"unknown final byte", "\x1b[1;5X" "a", {0x1E61}},
        {"a control byte cuts a sequence", "\x1b[1\r", {0x1C0D}},
        {"an overlong number", "\x1b[" + std::string(40, '1') + "~a", {0x1E61}},
        {"a sequence that never ends is dropped", "\x1b[" + std::string(40, '1'), {}},
        {"a late cursor style report", "\x1bP1$r2 q\x1b\\" "a", {0x1E61}},
        {"a late refusal of the request", "\x1bP0$r\x1b\\" "a", {0x1E61}},
        {"a report cut short is dropped", "\x1bP1$r2 q", {}},
        {"Alt+P, then 1", "\x1bP1", {0x1900, 0x0231}},
    });
}

// A report whose ST never comes ends at the first byte none can hold, and
// that byte and the keys after it are the user's.
TEST(KeyDecoder, AReportEndsWhereNoReportCanGoOn) {
    const std::string report = "\x1bP1$r2 q";
    // An Esc inside a report may start its ST, so the byte after it decides: a backslash ends the
    // report, while an a makes the pair Alt+A. The length limit counts the five bytes of the
    // opening: 5 + 59 = 64 bytes still fit, and with 60 the last x is the 65th and comes out as a
    // key.
    expect_cases({
        {"Enter", report + "\r" "a", {con::key::ENTER, 0x1E61}},
        {"Ctrl+A", report + "\x01", {0x1E01}},
        {"an Esc that begins no ST begins a key", report + "\x1b" "a", {0x1E00}},
        {"a lone Esc at the end", report + "\x1b", {con::key::ESC}},
        {"64 bytes before the ST are a report", "\x1bP1$r" + std::string(59, 'x') + "\x1b\\" "a", {0x1E61}},
        {"the 65th byte is a key", "\x1bP1$r" + std::string(60, 'x') + "a", {0x2D78, 0x1E61}},
    });
}

TEST(KeyDecoder, AReportSplitAcrossReadsIsNoKeys) {
    const std::string bytes = "\x1bP1$r2 q\x1b\\" "a";
    // Tries every place that leaves two non-empty pieces, among them the cut after ESC P, which on
    // its own would be Alt+P if the escape delay ran out there.
    for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
        KeyDecoder decoder;
        EXPECT_EQ(decode_in_pieces(decoder, bytes, {cut}), Keys{0x1E61}) << "cut after " << cut;
    }
}

// Found by the fuzzer with rxvt-unicode's entry (which changes none of its
// keys): an ESC P ending one read was Alt+P and the rest keys, while whole it
// began a report that held every later byte.
TEST(KeyDecoder, AnUnendedReportDecodesTheSameInPieces) {
    using namespace con::key;
    // The length is given because the bytes hold NULs, at which the constructor without one would
    // stop. It has to be changed along with the literal.
    const std::string bytes(
        "\xff\x1b[20;5~\x11\x06\0\0\0\x1b\x1b[7^Z[\xfe\xff\x1b\xfc\x1b\xfc"
        "\x1b[20;5~\x11\x06\0\0\0\x1b\x1b\xbe[\x1b\x1b" "87^Z[\xfe\xff\x1bP1$r$@^\x1b",
        60);
    constexpr std::uint16_t CTRL_F9 = 0x6600, CTRL_Q = 0x1011, CTRL_F = 0x2106, ALT_HOME = 0x9700, Z = 0x2C5A,
                            BRACKET = 0x1A5B, ALT_8 = 0x7F00, SEVEN = 0x0837, CARET = 0x075E;
    const Keys keys{CTRL_F9, CTRL_Q, CTRL_F, ALT_HOME, Z,     BRACKET, ESC, ESC,     CTRL_F9, CTRL_Q, CTRL_F,
                    ESC,     ESC,    BRACKET, ESC,    ALT_8, SEVEN,   CARET, Z, BRACKET, ESC};
    KeyDecoder whole, split;
    EXPECT_EQ(decode_all(whole, bytes), keys);
    // The lengths add up to 60. The first cut parts a double Esc from the 8 that makes Alt+8 of
    // its second half; the next two leave the report's ESC and its P each at the end of a read.
    // The last piece is the closing Esc alone.
    EXPECT_EQ(decode_in_pieces(split, bytes, {44, 8, 1, 6, 1}), keys);
}

// The wheel's notches are keys; the buttons, their releases and moves are
// read and dropped, never shown as keys.
TEST(KeyDecoder, MouseReportsGiveOnlyTheWheel) {
    using con::key::WHEEL_DOWN;
    using con::key::WHEEL_UP;
    // The first number holds the button: 64 is wheel forward and 65 wheel back, with 4 added for
    // Shift, 8 for Meta and 16 for Ctrl, so 93 is 65 + 4 + 8 + 16. A final M is a press, m a
    // release. The old form has three bytes after CSI M, each raised by 32: a is 97, so 65. Its
    // coordinates can be any byte, and FF FE must be read as part of the report.
    expect_cases({
        {"wheel forward", "\x1b[<64;10;5M", {WHEEL_UP}},
        {"wheel back", "\x1b[<65;10;5M", {WHEEL_DOWN}},
        {"with Shift, Meta and Ctrl", "\x1b[<68;1;1M\x1b[<73;1;1M\x1b[<81;1;1M\x1b[<93;1;1M",
         {WHEEL_UP, WHEEL_DOWN, WHEEL_DOWN, WHEEL_DOWN}},
        {"a wide screen's column", "\x1b[<65;1000;300M", {WHEEL_DOWN}},
        {"a click and its release", "\x1b[<0;3;4M\x1b[<0;3;4m" "a", {0x1E61}},
        {"the right button", "\x1b[<2;3;4M\x1b[<2;3;4m", {}},
        {"a drag", "\x1b[<32;3;4M", {}},
        {"the wheel sideways", "\x1b[<66;3;4M\x1b[<67;3;4M", {}},
        {"a wheel's release", "\x1b[<64;3;4m", {}},
        {"cut off by a control byte", "\x1b[<64;3\r", {con::key::ENTER}},
        {"no M or m", "\x1b[<64;3;4x" "a", {0x1E61}},
        {"cut short at the end", "\x1b[<64;3", {}},
        {"old form, wheel", "\x1b[M`!!\x1b[Ma!!", {WHEEL_UP, WHEEL_DOWN}},
        {"old form, a click and its release", "\x1b[M !!\x1b[M#!!" "a", {0x1E61}},
        {"old form, far columns", "\x1b[Ma\xff\xfe" "a", {WHEEL_DOWN, 0x1E61}},
        {"old form cut short", "\x1b[Ma!", {}},
    });
}

TEST(KeyDecoder, AMouseReportSplitAcrossReadsDecodesAsAWhole) {
    // Both reports are the wheel back, in the new and the old form. The a after them shows that
    // the decoder took exactly the report's bytes at every cut.
    for (const std::string& report : {std::string("\x1b[<65;120;40M"), std::string("\x1b[Ma!!")}) {
        const std::string bytes = report + "a";
        for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
            KeyDecoder decoder;
            // The parentheses round Keys keep the preprocessor from taking the comma in the braces
            // as one between macro arguments. The message leaves out the report's Esc, which would
            // disturb the terminal it is printed on.
            EXPECT_EQ(decode_in_pieces(decoder, bytes, {cut}), (Keys{con::key::WHEEL_DOWN, 0x1E61}))
                << report.substr(1) << " cut after " << cut;
        }
    }
}

TEST(KeyDecoder, SequencesSplitAcrossReads) {
    KeyDecoder decoder;
    Decoded keys;
    decoder.feed("\x1b", &keys);
    EXPECT_TRUE(decoder.pending());
    decoder.feed("[1;", &keys);
    EXPECT_TRUE(decoder.pending());
    // One read ends a sequence and begins a character: Ctrl+Home must come out at once, while C3
    // waits for its second byte.
    decoder.feed("5H\xc3", &keys);
    EXPECT_EQ(codes(keys), Keys{con::key::CTRL_HOME});
    decoder.feed("\xa9", &keys);
    EXPECT_FALSE(decoder.pending());
    EXPECT_EQ(codes(keys), (Keys{con::key::CTRL_HOME, 0x0082}));
}

TEST(KeyDecoder, WhatTheEscapeDelayLeavesStandsForItself) {
    struct FlushCase {
        const char* name;
        std::string bytes;
        Keys keys;
    };
    const FlushCase cases[] = {
        {"a lone Esc", "\x1b", {con::key::ESC}},
        {"Alt+O looks like SS3", "\x1bO", {0x1800}},
        {"Alt+P looks like a status report", "\x1bP", {0x1900}},
        {"Esc, [", "\x1b[", {con::key::ESC, 0x1A5B}},
        {"a sequence cut short is dropped", "\x1b[1;", {}},
        {"a character cut short is dropped", "\xe2\x94", {}},
    };
    // Nothing may come out before the flush, since more bytes could still follow in every case.
    // The flush then has to choose: an opening such as ESC O could have been typed and becomes
    // keys, while a sequence or character already further on is dropped.
    for (const FlushCase& c : cases) {
        KeyDecoder decoder;
        Decoded keys;
        decoder.feed(c.bytes, &keys);
        EXPECT_TRUE(keys.empty()) << c.name;
        EXPECT_TRUE(decoder.pending()) << c.name;
        decoder.flush(&keys);
        EXPECT_EQ(codes(keys), c.keys) << c.name;
        EXPECT_FALSE(decoder.pending()) << c.name;
    }
}

// The flag byte's shift bits come from these: Shift with a cursor key has
// the plain key's code, so only the bytes tell it.
TEST(KeyDecoder, EachKeyCarriesTheModifiersItsBytesTell) {
    using namespace con::key;
    constexpr std::uint16_t ALT_RIGHT = 0x9D00, ALT_X = 0x2D00, CAPITAL_A = 0x1E41, SEMICOLON = 0x273B;
    struct ModifierCase {
        const char* name;
        std::string bytes;
        Decoded keys;
    };
    // The code and the modifiers are compared together. In 130, 130 - 1 = 129 is Num Lock (128)
    // and Shift (1), and only Shift is to be reported. In rxvt's forms $ is Shift, ^ is Ctrl and @
    // is both. The third number of "97;2;65u" is the character typed, A, which gives 0x1E41 where
    // 97 alone would give the small letter.
    const ModifierCase cases[] = {
        {"Right", "\x1b[C", {{RIGHT, NONE}}},
        {"SS3 Right", "\x1bOC", {{RIGHT, NONE}}},
        {"Shift+Right", "\x1b[1;2C", {{RIGHT, SHIFT}}},
        {"Shift+Left", "\x1b[1;2D", {{LEFT, SHIFT}}},
        {"old xterm Shift+Left", "\x1bO2D", {{LEFT, SHIFT}}},
        {"Ctrl+Right", "\x1b[1;5C", {{CTRL_RIGHT, CTRL}}},
        {"Ctrl+Shift+Right", "\x1b[1;6C", {{CTRL_RIGHT, CTRL | SHIFT}}},
        {"Alt+Right", "\x1b[1;3C", {{ALT_RIGHT, ALT}}},
        {"Meta+Right counts as Alt", "\x1b[1;9C", {{ALT_RIGHT, ALT}}},
        {"Shift+Right with Num Lock reported", "\x1b[1;130C", {{RIGHT, SHIFT}}},
        {"rxvt Shift+Home, Ctrl+Shift+Home", "\x1b[7$\x1b[7@", {{HOME, SHIFT}, {CTRL_HOME, CTRL | SHIFT}}},
        {"rxvt Alt+Right", "\x1b\x1b[C", {{ALT_RIGHT, ALT}}},
        {"Shift+Tab", "\x1b[Z", {{SHIFT_TAB, SHIFT}}},
        {"Esc-prefixed Alt+x", "\x1bx", {{ALT_X, ALT}}},
        {"the protocol's Shift+a", "\x1b[97;2;65u", {{CAPITAL_A, SHIFT}}},
        {"a typed capital tells none", "A", {{CAPITAL_A, NONE}}},
        {"Esc then a key with no Alt form tells none", "\x1b;", {{ESC, NONE}, {SEMICOLON, NONE}}},
        {"each key its own", "\x1b[1;2C\x1b[C\x1b[1;2D", {{RIGHT, SHIFT}, {RIGHT, NONE}, {LEFT, SHIFT}}},
    };
    for (const ModifierCase& c : cases) {
        KeyDecoder decoder;
        EXPECT_EQ(decode_with_modifiers(decoder, c.bytes), c.keys) << c.name;
    }
}

// rxvt's Shift+Right is CSI c, which only the entry names: the modifiers come
// from the entry too, and none from a string it names for a key with and
// without them.
TEST(KeyDecoder, AnEntrysStringCarriesTheModifiersItsNameHolds) {
    using namespace con::key;
    KeyDecoder decoder;
    decoder.add_sequence("\x1b[c", RIGHT, SHIFT);
    decoder.add_sequence("\x1bOd", CTRL_LEFT, CTRL);
    // One string is added for two sets of modifiers, so its bytes can't tell which was held: the
    // key stays Left and reports NONE.
    decoder.add_sequence("\x1b[D", LEFT, NONE);
    decoder.add_sequence("\x1b[D", LEFT, SHIFT);
    EXPECT_EQ(decode_with_modifiers(decoder, "\x1b[c\x1bOd\x1b[D"),
              (Decoded{{RIGHT, SHIFT}, {CTRL_LEFT, CTRL}, {LEFT, NONE}}));
}

TEST(KeyDecoder, TheEntrysOwnStringsComeFirst) {
    KeyDecoder decoder;
    // CSI M also opens an old-form mouse report, which would take the next three bytes as its own.
    // The entry's string has to win for the CSI 11~ after it to survive.
    decoder.add_sequence("\x1b[M", 0x3B00);       // a terminal whose F1 is CSI M
    decoder.add_sequence("\x1b[11~", 0x5400);     // and whose CSI 11~ is Shift+F1
    // CSI A was not added, so it shows that the built-in sequences still work beside the entry's.
    EXPECT_EQ(decode_all(decoder, "\x1b[M\x1b[11~\x1b[A"), (Keys{0x3B00, 0x5400, con::key::UP}));
}

}  // namespace

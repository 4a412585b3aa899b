/*
 * Turns a PC key, its modifiers and the lock bits into one 16-bit BIOS code, scan code high and
 * character low. A lookup finds or computes the key's four forms, then pick chooses one, with a
 * zero form meaning no code. Two reverse lookups lead from a character to its key over the same
 * tables. The tables are constant, so no call depends on an earlier one.
 */
#include "key_table.h"

#include <array>
#include <string>

namespace con::key {

namespace {

// The US layout's rows of character keys: consecutive scan codes from first.
struct KeyRow {
    const char* plain;
    const char* shifted;
    std::uint8_t first;
};
// Position ties the strings of a row together, so both must be equally long: 'e' is at index 2 of
// the second row, which gives 0x10 + 2 = 0x12, and 'E' shares it.
constexpr std::array<KeyRow, 4> ROWS{{
    {"1234567890-=", "!@#$%^&*()_+", 0x02},
    {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B},
}};

// US-layout scan code of each printable character (0 = no key).
constexpr std::array<std::uint8_t, 128> SCAN_OF_CHAR = [] {
    std::array<std::uint8_t, 128> t{};
    for (const KeyRow& row : ROWS) {
        std::uint8_t scan = row.first;
        // Only plain is tested for its end; a shorter shifted string would be read past its
        // terminator.
        for (const char *p = row.plain, *q = row.shifted; *p; ++p, ++q, ++scan)
            t[static_cast<unsigned char>(*p)] = t[static_cast<unsigned char>(*q)] = scan;
    }
    t[' '] = 0x39;
    return t;
}();

// Keys whose every form is its own.
struct Fixed {
    std::uint8_t make;
    // Part of the match: 0x1C is Enter without it and keypad Enter with it.
    bool extended;
    Forms forms;
};
constexpr std::array<Fixed, 10> FIXED{{
    {0x01, false, {ESC, ESC, ESC, 0x0100}},
    {0x0E, false, {BACKSPACE, BACKSPACE, 0x0E7F, 0x0E00}},
    {0x0F, false, {TAB, SHIFT_TAB, 0x9400, 0xA500}},
    {0x1C, false, {ENTER, ENTER, 0x1C0A, 0x1C00}},
    {0x39, false, {SPACE, SPACE, SPACE, SPACE}},
    {0x37, false, {0x372A, 0x372A, 0x9600, 0x3700}},  // keypad *
    {0x4A, false, {0x4A2D, 0x4A2D, 0x8E00, 0x4A00}},  // keypad -
    {0x4E, false, {0x4E2B, 0x4E2B, 0x9000, 0x4E00}},  // keypad +
    {0x1C, true, {KEYPAD_ENTER, KEYPAD_ENTER, 0xE00A, 0xA600}},
    {0x35, true, {0xE02F, 0xE02F, 0x9500, 0xA400}},  // keypad /
}};

// The keypad's cursor keys, which the grey block repeats (but for keypad 5):
// one make code, one Ctrl scan code for both, and the grey key's Alt scan
// code (0: no grey twin).
struct PadKey {
    std::uint8_t make;
    char digit;
    std::uint8_t ctrl_scan;
    std::uint8_t grey_alt_scan;
};
constexpr std::array<PadKey, 11> PAD_KEYS{{
    {0x47, '7', 0x77, 0x97}, {0x48, '8', 0x8D, 0x98}, {0x49, '9', 0x84, 0x99}, {0x4B, '4', 0x73, 0x9B},
    {0x4C, '5', 0x8F, 0x00}, {0x4D, '6', 0x74, 0x9D}, {0x4F, '1', 0x75, 0x9F}, {0x50, '2', 0x91, 0xA0},
    {0x51, '3', 0x76, 0xA1}, {0x52, '0', 0x92, 0xA2}, {0x53, '.', 0x93, 0xA3},
}};

// Ctrl with a character key that is not a letter: the few the BIOS knows.
struct CtrlChar {
    std::uint8_t make;
    std::uint8_t ch;
};
// Make code 0x03, the 2 key, gives 0x0300: its character is 0 but the whole code is not, so pick
// still reports it.
constexpr std::array<CtrlChar, 6> CTRL_CHARS{{
    {0x03, 0x00}, {0x07, 0x1E}, {0x0C, 0x1F}, {0x1A, 0x1B}, {0x1B, 0x1D}, {0x2B, 0x1C},
}};

const PadKey* pad_key(std::uint8_t make) {
    for (const PadKey& k : PAD_KEYS)
        if (k.make == make) return &k;
    return nullptr;
}

// Shift with a grey key gives the plain code; Alt's carries character 00h.
Forms grey_forms(const PadKey& k) {
    // Left, make code 0x4B, gives 4BE0h, 4BE0h, 73E0h and 9B00h. Keypad 5 would get a zero Alt
    // form here, so callers test grey_alt_scan first.
    const std::uint16_t plain = code_of(k.make, chr::GREY);
    return {plain, plain, code_of(k.ctrl_scan, chr::GREY), code_of(k.grey_alt_scan, 0)};
}

// Num Lock gives the digit, Shift the other of the two; Alt composes a
// character from digits instead.
Forms keypad_forms(const PadKey& k, std::uint8_t flags) {
    // Keypad 7 under Num Lock gives 4737h plain and 4700h with Shift; without Num Lock the two
    // swap. The zero Alt form makes pick return nullopt.
    const std::uint16_t digit = code_of(k.make, static_cast<std::uint8_t>(k.digit));
    const std::uint16_t cursor = code_of(k.make, 0);
    const bool num_lock = (flags & NUM_LOCK_FLAG) != 0;
    return {num_lock ? digit : cursor, num_lock ? cursor : digit, code_of(k.ctrl_scan, 0), 0};
}

Forms function_forms(int n) {
    // F11 and F12 do not continue the runs of F1 to F10, and their four forms lie two apart: F12
    // with Ctrl is 0x89 + 1, so 8A00h.
    if (n >= 11) {
        const auto i = static_cast<std::uint8_t>(n - 11);
        return {code_of(0x85 + i, 0), code_of(0x87 + i, 0), code_of(0x89 + i, 0), code_of(0x8B + i, 0)};
    }
    const auto i = static_cast<std::uint8_t>(n - 1);
    return {code_of(0x3B + i, 0), code_of(0x54 + i, 0), code_of(0x5E + i, 0), code_of(0x68 + i, 0)};
}

std::optional<Forms> character_forms(std::uint8_t make, std::uint8_t flags) {
    for (const KeyRow& row : ROWS) {
        const std::size_t n = std::char_traits<char>::length(row.plain);
        // The rows leave gaps, such as 0x1C and 0x2A, and a make code in one falls through to
        // nullopt.
        if (make < row.first || make >= row.first + n) continue;
        const std::size_t i = make - row.first;
        const auto plain = static_cast<std::uint8_t>(row.plain[i]);
        const auto shifted = static_cast<std::uint8_t>(row.shifted[i]);
        const bool letter = plain >= 'a' && plain <= 'z';
        // Caps Lock swaps the first two forms of letters only: A gives 1E41h plain and 1E61h with
        // Shift, while 1 stays 1.
        const bool caps = letter && (flags & CAPS_LOCK_FLAG);
        // Letters count from 1, so C gives 2E03h. Other keys start at 0, no code, unless
        // CTRL_CHARS has a row for them.
        std::uint16_t ctrl = letter ? code_of(make, static_cast<std::uint8_t>(plain - 'a' + 1)) : 0;
        for (const CtrlChar& c : CTRL_CHARS)
            if (c.make == make) ctrl = code_of(make, c.ch);
        // Alt with 1 .. = has scan codes of its own.
        const std::uint16_t alt = make <= 0x0D ? code_of(static_cast<std::uint8_t>(make + 0x76), 0) : code_of(make, 0);
        return Forms{code_of(make, caps ? shifted : plain), code_of(make, caps ? plain : shifted), ctrl, alt};
    }
    return std::nullopt;
}

}  // namespace

// For n from 1 to 12 no form is zero, so pick has a value to dereference; other values of n are
// the caller's to keep out.
std::uint16_t function_key(int n, unsigned mods) { return *pick(function_forms(n), mods); }

std::uint16_t cursor_key(std::uint16_t plain, unsigned mods) {
    const PadKey* k = (plain & 0xFF) == chr::GREY ? pad_key(plain >> 8) : nullptr;
    // A code that is not a grey cursor key comes back unchanged, whatever the modifiers. With
    // Ctrl, UP goes from 48E0h to 8DE0h.
    if (!k || !k->grey_alt_scan) return plain;
    return *pick(grey_forms(*k), mods);
}

std::optional<std::uint16_t> for_pc_key(PcKey key, unsigned mods, std::uint8_t flags) {
    // Comes before the test that turns extended keys away, or keypad Enter and / would be lost.
    for (const Fixed& k : FIXED)
        if (k.make == key.make && k.extended == key.extended) return pick(k.forms, mods);
    // Maps 0x3B to 1 and 0x44 to 10; 0x57 and 0x58 below become 11 and 12.
    if (key.make >= 0x3B && key.make <= 0x44) return function_key(key.make - 0x3A, mods);
    if (key.make == 0x57 || key.make == 0x58) return function_key(key.make - 0x57 + 11, mods);
    if (const PadKey* k = pad_key(key.make)) {
        if (!key.extended) return pick(keypad_forms(*k, flags), mods);
        if (k->grey_alt_scan) return pick(grey_forms(*k), mods);
        return std::nullopt;
    }
    // An extended key must not reach the character rows, which know only the make code.
    if (key.extended) return std::nullopt;
    if (auto forms = character_forms(key.make, flags)) return pick(*forms, mods);
    return std::nullopt;
}

int keypad_digit(PcKey key) {
    const PadKey* k = key.extended ? nullptr : pad_key(key.make);
    return k && k->digit != '.' ? k->digit - '0' : -1;
}

std::optional<PcKey> pc_key_of(unsigned char c) {
    // These control characters are in no row, so the table below holds 0 for them.
    switch (c) {
        case 0x1B: return PcKey{0x01};
        case '\r': return PcKey{0x1C};
        case '\t': return PcKey{0x0F};
        case 0x08: case 0x7F: return PcKey{0x0E};
        default: break;
    }
    // The range test comes first because the table has 128 entries. 'a' and 'A' give the same key:
    // whether Shift is needed is not told.
    if (c < 128 && SCAN_OF_CHAR[c]) return PcKey{SCAN_OF_CHAR[c]};
    return std::nullopt;
}

std::optional<PcKey> keypad_pc_key(char c) {
    for (const PadKey& k : PAD_KEYS)
        if (k.digit == c) return PcKey{k.make};
    // These keys are not in PAD_KEYS. Slash and Enter need the extended mark, since their make
    // codes alone mean the main block's keys.
    switch (c) {
        case '*': return PcKey{0x37};
        case '-': return PcKey{0x4A};
        case '+': return PcKey{0x4E};
        case '/': return PcKey{0x35, true};
        case '\r': return PcKey{0x1C, true};
        default: return std::nullopt;
    }
}

}  // namespace con::key

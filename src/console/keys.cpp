#include "keys.h"

#include <array>
#include <cctype>
#include <string>

#include "cp437.h"

namespace con::key {

namespace {

// The US layout's rows of character keys: consecutive scan codes from first.
struct KeyRow {
    const char* plain;
    const char* shifted;
    std::uint8_t first;
};
constexpr std::array<KeyRow, 4> kRows{{
    {"1234567890-=", "!@#$%^&*()_+", 0x02},
    {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B},
}};

// US-layout scan code of each printable character (0 = no key).
constexpr std::array<std::uint8_t, 128> kScanOfChar = [] {
    std::array<std::uint8_t, 128> t{};
    for (const KeyRow& row : kRows) {
        std::uint8_t scan = row.first;
        for (const char *p = row.plain, *q = row.shifted; *p; ++p, ++q, ++scan)
            t[static_cast<unsigned char>(*p)] = t[static_cast<unsigned char>(*q)] = scan;
    }
    t[' '] = 0x39;
    return t;
}();

struct CursorKey {
    std::uint16_t plain;
    std::uint8_t ctrl_scan;
    std::uint8_t alt_scan;
};

// Ctrl and Alt forms of the grey block; Alt ones carry character 00h.
constexpr std::array<CursorKey, 10> kCursorKeys{{
    {UP, 0x8D, 0x98},
    {DOWN, 0x91, 0xA0},
    {LEFT, 0x73, 0x9B},
    {RIGHT, 0x74, 0x9D},
    {HOME, 0x77, 0x97},
    {END, 0x75, 0x9F},
    {PGUP, 0x84, 0x99},
    {PGDN, 0x76, 0xA1},
    {INS, 0x92, 0xA2},
    {DEL, 0x93, 0xA3},
}};

struct Named {
    const char* name;
    std::uint16_t code;
};

constexpr std::array<Named, 17> kNames{{
    {"esc", ESC},         {"enter", ENTER}, {"keypadenter", KEYPAD_ENTER},
    {"backspace", BACKSPACE}, {"tab", TAB}, {"shift+tab", SHIFT_TAB},
    {"space", SPACE},     {"up", UP},       {"down", DOWN},
    {"left", LEFT},       {"right", RIGHT}, {"home", HOME},
    {"end", END},         {"pgup", PGUP},   {"pgdn", PGDN},
    {"ins", INS},         {"del", DEL},
}};

std::uint8_t function_scan(int n, unsigned mods) {
    if (n >= 11) {
        const std::uint8_t base = mods & SHIFT ? 0x87 : mods & CTRL ? 0x89 : mods & ALT ? 0x8B : 0x85;
        return static_cast<std::uint8_t>(base + (n - 11));
    }
    const std::uint8_t base = mods & SHIFT ? 0x54 : mods & CTRL ? 0x5E : mods & ALT ? 0x68 : 0x3B;
    return static_cast<std::uint8_t>(base + (n - 1));
}

std::uint16_t code(std::uint8_t scan, std::uint8_t ch) {
    return static_cast<std::uint16_t>(scan << 8 | ch);
}

}  // namespace

std::optional<std::uint16_t> for_char(unsigned char c) {
    switch (c) {
        case 0x1B: return ESC;
        case '\r': return ENTER;
        case '\n': return code(0x1C, 0x0A);  // Ctrl+Enter
        case '\t': return TAB;
        case 0x08: return BACKSPACE;
        case 0x7F: return BACKSPACE;  // terminals send DEL for the Backspace key
        default: break;
    }
    if (c >= 1 && c <= 26) return code(kScanOfChar['a' + c - 1], c);  // Ctrl+letter
    if (c < 128 && kScanOfChar[c]) return code(kScanOfChar[c], c);
    return std::nullopt;
}

std::optional<std::uint16_t> typed(char32_t c) {
    if (c < 0x80) return for_char(static_cast<unsigned char>(c));
    for (int b = 1; b < 256; ++b)
        if (cp437_glyph(static_cast<unsigned char>(b)) == c) return static_cast<std::uint16_t>(b);
    return std::nullopt;
}

std::optional<std::uint16_t> alt_with(unsigned char c) {
    c = static_cast<unsigned char>(std::tolower(c));
    if (c >= 'a' && c <= 'z') return code(kScanOfChar[c], 0);
    if (c >= '1' && c <= '9') return code(static_cast<std::uint8_t>(0x78 + (c - '1')), 0);
    if (c == '0') return code(0x81, 0);
    return std::nullopt;
}

std::uint16_t function_key(int n, unsigned mods) { return code(function_scan(n, mods), 0); }

std::uint16_t cursor_key(std::uint16_t plain, unsigned mods) {
    for (const CursorKey& k : kCursorKeys) {
        if (k.plain != plain) continue;
        if (mods & ALT) return code(k.alt_scan, 0);
        if (mods & CTRL) return code(k.ctrl_scan, 0xE0);
        return plain;
    }
    return plain;
}

std::optional<std::uint16_t> by_name(std::string_view name) {
    if (name.size() == 1) return for_char(static_cast<unsigned char>(name[0]));
    std::string n;
    for (char c : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const Named& k : kNames)
        if (n == k.name) return k.code;
    unsigned mods = NONE;
    for (;;) {
        if (n.starts_with("shift+")) mods |= SHIFT, n.erase(0, 6);
        else if (n.starts_with("ctrl+")) mods |= CTRL, n.erase(0, 5);
        else if (n.starts_with("alt+")) mods |= ALT, n.erase(0, 4);
        else break;
    }
    if (n.size() >= 2 && n[0] == 'f' && std::isdigit(static_cast<unsigned char>(n[1]))) {
        const int f = std::stoi(n.substr(1));
        if (f >= 1 && f <= 12) return function_key(f, mods);
        return std::nullopt;
    }
    for (const Named& k : kNames)
        if (n == k.name && (k.code & 0xFF) == 0xE0) return cursor_key(k.code, mods);
    if (n.size() == 1) {
        const auto c = static_cast<unsigned char>(n[0]);
        if (mods & ALT) return alt_with(c);
        if (mods & CTRL && c >= 'a' && c <= 'z') return for_char(static_cast<unsigned char>(c - 'a' + 1));
    }
    return std::nullopt;
}

std::optional<std::uint16_t> standard_form(std::uint16_t enhanced) {
    const std::uint8_t scan = enhanced >> 8;
    const std::uint8_t ch = enhanced & 0xFF;
    if (scan == 0xE0) return code(ch == 0x0D || ch == 0x0A ? 0x1C : 0x35, ch);  // keypad Enter, slash
    if (scan > 0x84) return std::nullopt;  // F11, F12 and the newer Ctrl/Alt forms
    // Scan code 0 is a character typed on the keypad with Alt: 224 stays.
    if (ch == 0xE0 && scan != 0) return code(scan, 0);
    return enhanced;
}

}  // namespace con::key

namespace con::key {

namespace {

// Keys whose every form is its own: 0 where the BIOS stores nothing.
struct Fixed {
    std::uint8_t make;
    bool extended;
    std::uint16_t plain, shift, ctrl, alt;
};
constexpr std::array<Fixed, 10> kFixed{{
    {0x01, false, ESC, ESC, ESC, 0x0100},
    {0x0E, false, BACKSPACE, BACKSPACE, 0x0E7F, 0x0E00},
    {0x0F, false, TAB, SHIFT_TAB, 0x9400, 0xA500},
    {0x1C, false, ENTER, ENTER, 0x1C0A, 0x1C00},
    {0x39, false, SPACE, SPACE, SPACE, SPACE},
    {0x37, false, 0x372A, 0x372A, 0x9600, 0x3700},  // keypad *
    {0x4A, false, 0x4A2D, 0x4A2D, 0x8E00, 0x4A00},  // keypad -
    {0x4E, false, 0x4E2B, 0x4E2B, 0x9000, 0x4E00},  // keypad +
    {0x1C, true, KEYPAD_ENTER, KEYPAD_ENTER, 0xE00A, 0xA600},
    {0x35, true, 0xE02F, 0xE02F, 0x9500, 0xA400},  // keypad /
}};

struct Keypad {
    std::uint8_t make;
    char digit;
    std::uint8_t ctrl_scan;
};
constexpr std::array<Keypad, 11> kKeypad{{
    {0x47, '7', 0x77}, {0x48, '8', 0x8D}, {0x49, '9', 0x84}, {0x4B, '4', 0x73},
    {0x4C, '5', 0x8F}, {0x4D, '6', 0x74}, {0x4F, '1', 0x75}, {0x50, '2', 0x91},
    {0x51, '3', 0x76}, {0x52, '0', 0x92}, {0x53, '.', 0x93},
}};

// Ctrl with a character key that is not a letter: the few the BIOS knows.
struct CtrlChar {
    std::uint8_t make;
    std::uint8_t ch;
};
constexpr std::array<CtrlChar, 6> kCtrlChars{{
    {0x03, 0x00}, {0x07, 0x1E}, {0x0C, 0x1F}, {0x1A, 0x1B}, {0x1B, 0x1D}, {0x2B, 0x1C},
}};

unsigned strongest(unsigned mods) {
    if (mods & ALT) return ALT;
    if (mods & CTRL) return CTRL;
    return mods & SHIFT;
}

std::optional<std::uint16_t> fixed_key(const Fixed& k, unsigned mod) {
    const std::uint16_t c = mod == ALT ? k.alt : mod == CTRL ? k.ctrl : mod == SHIFT ? k.shift : k.plain;
    if (!c) return std::nullopt;
    return c;
}

std::optional<std::uint16_t> keypad_key(const Keypad& k, unsigned mods, std::uint8_t flags) {
    const unsigned mod = strongest(mods);
    if (mod == ALT) return std::nullopt;
    if (mod == CTRL) return code(k.ctrl_scan, 0);
    // Shift turns the keypad the other way from what Num Lock says.
    const bool digits = ((flags & NUM_LOCK_FLAG) != 0) != ((mods & SHIFT) != 0);
    return code(k.make, digits ? static_cast<std::uint8_t>(k.digit) : 0);
}

std::optional<std::uint16_t> character_key(std::uint8_t make, unsigned mods, std::uint8_t flags) {
    for (const KeyRow& row : kRows) {
        const std::size_t n = std::char_traits<char>::length(row.plain);
        if (make < row.first || make >= row.first + n) continue;
        const std::size_t i = make - row.first;
        const char plain = row.plain[i];
        const bool letter = plain >= 'a' && plain <= 'z';
        switch (strongest(mods)) {
            case ALT:
                if (make <= 0x0D) return code(static_cast<std::uint8_t>(make + 0x76), 0);  // 1 .. =
                return code(make, 0);
            case CTRL:
                if (letter) return code(make, static_cast<std::uint8_t>(plain - 'a' + 1));
                for (const CtrlChar& c : kCtrlChars)
                    if (c.make == make) return code(make, c.ch);
                return std::nullopt;
            default: {
                bool upper = (mods & SHIFT) != 0;
                if (letter && (flags & CAPS_LOCK_FLAG)) upper = !upper;
                return code(make, static_cast<std::uint8_t>(upper ? row.shifted[i] : plain));
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::uint16_t> for_pc_key(PcKey key, unsigned mods, std::uint8_t flags) {
    for (const Fixed& k : kFixed)
        if (k.make == key.make && k.extended == key.extended) return fixed_key(k, strongest(mods));
    if (key.make >= 0x3B && key.make <= 0x44) return function_key(key.make - 0x3A, strongest(mods));
    if (key.make == 0x57 || key.make == 0x58) return function_key(key.make - 0x57 + 11, strongest(mods));
    for (const Keypad& k : kKeypad) {
        if (k.make != key.make) continue;
        if (key.extended) return cursor_key(code(key.make, 0xE0), strongest(mods));
        return keypad_key(k, mods, flags);
    }
    if (key.extended) return std::nullopt;
    return character_key(key.make, mods, flags);
}

int keypad_digit(PcKey key) {
    if (key.extended) return -1;
    for (const Keypad& k : kKeypad)
        if (k.make == key.make && k.digit != '.') return k.digit - '0';
    return -1;
}

std::optional<PcKey> pc_key_of(unsigned char c) {
    switch (c) {
        case 0x1B: return PcKey{0x01};
        case '\r': return PcKey{0x1C};
        case '\t': return PcKey{0x0F};
        case 0x08: case 0x7F: return PcKey{0x0E};
        default: break;
    }
    if (c < 128 && kScanOfChar[c]) return PcKey{kScanOfChar[c]};
    return std::nullopt;
}

unsigned xterm_modifiers(int param) {
    if (param < 2) return NONE;
    const int bits = param - 1;
    unsigned mods = NONE;
    if (bits & 1) mods |= SHIFT;
    if (bits & (2 | 8 | 32)) mods |= ALT;
    if (bits & 4) mods |= CTRL;
    return mods;
}

std::optional<PcKey> keypad_pc_key(char c) {
    for (const Keypad& k : kKeypad)
        if (k.digit == c) return PcKey{k.make};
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

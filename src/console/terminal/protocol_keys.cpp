#include "protocol_keys.h"

#include <array>

#include "console/keys.h"

namespace con::term {

namespace {

// The protocol's numbers for the keypad, from KP_0 on.
constexpr unsigned kKeypadFirst = 57399;
constexpr unsigned kKeypadLast = 57427;

std::optional<std::uint16_t> keypad(unsigned code, unsigned mods) {
    static constexpr char kCharacters[] = "0123456789./*-+";  // KP_0 .. KP_ADD
    static constexpr std::array<std::uint16_t, 11> kCursor{
        key::LEFT, key::RIGHT, key::UP, key::DOWN, key::PGUP, key::PGDN,
        key::HOME, key::END,   key::INS, key::DEL, key::KEYPAD_CENTRE};  // KP_LEFT .. KP_BEGIN
    const unsigned i = code - kKeypadFirst;
    if (i < 15) {
        if (mods & (key::CTRL | key::ALT)) return std::nullopt;
        return key::keypad_character(kCharacters[i]);
    }
    switch (code) {
        case 57414: return mods & key::CTRL ? 0xE00A : key::KEYPAD_ENTER;
        case 57415: return key::for_char('=');
        case 57416: return key::for_char(',');
        default: break;
    }
    if (code >= 57417) return key::keypad_key(kCursor[code - 57417], mods);
    return std::nullopt;
}

std::optional<std::uint16_t> control_with(unsigned code) {
    if (code >= 'a' && code <= 'z') return key::for_char(static_cast<unsigned char>(code - 'a' + 1));
    switch (code) {
        case '[': return 0x1A1B;
        case '\\': return 0x2B1C;
        case ']': return 0x1B1D;
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<std::uint16_t> protocol_key(unsigned code, unsigned mods, char32_t text) {
    if (code >= kKeypadFirst && code <= kKeypadLast) return keypad(code, mods);
    switch (code) {
        case 27: return mods & key::ALT ? 0x0100 : key::ESC;
        case 13: return mods & key::CTRL ? 0x1C0A : mods & key::ALT ? 0x1C00 : key::ENTER;
        case 9: return mods & key::SHIFT ? key::SHIFT_TAB : mods & key::CTRL ? 0x9400 : mods & key::ALT ? 0xA500 : key::TAB;
        case 127: return mods & key::CTRL ? 0x0E7F : mods & key::ALT ? 0x0E00 : key::BACKSPACE;
        default: break;
    }
    if (code >= 0x80 && !text) return std::nullopt;  // modifier, lock and media keys
    if (mods & key::ALT) return key::alt_with(static_cast<unsigned char>(code < 0x80 ? code : 0));
    if (mods & key::CTRL) return control_with(code);
    return key::typed(text ? text : code);
}

}  // namespace con::term

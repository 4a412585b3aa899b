#include "key_decoder.h"

#include <algorithm>
#include <array>

#include "console/cp437.h"
#include "console/keys.h"

namespace con::term {

namespace {

constexpr unsigned char ESC = 0x1B;
// A sequence longer than this without its final byte is noise.
constexpr std::size_t kMaxSequence = 32;

// What a final byte (or a CSI ~ number) stands for.
struct Form {
    enum Kind : std::uint8_t { none, cursor, function, fixed } kind = none;
    std::uint16_t value = 0;  // the plain cursor key, F number or fixed code
};

// CSI <letter> and SS3 <letter>.
Form letter_form(unsigned char c) {
    switch (c) {
        case 'A': return {Form::cursor, key::UP};
        case 'B': return {Form::cursor, key::DOWN};
        case 'C': return {Form::cursor, key::RIGHT};
        case 'D': return {Form::cursor, key::LEFT};
        case 'H': return {Form::cursor, key::HOME};
        case 'F': return {Form::cursor, key::END};
        case 'E': return {Form::fixed, 0x4C00};  // keypad 5 with Num Lock off
        case 'P': return {Form::function, 1};
        case 'Q': return {Form::function, 2};
        case 'R': return {Form::function, 3};
        case 'S': return {Form::function, 4};
        case 'Z': return {Form::fixed, key::SHIFT_TAB};
        default: return {};
    }
}

// The keypad in application mode (SS3 only): the PC's keypad codes with Num
// Lock on; keypad Enter and slash carry E0h as the grey keys do.
Form keypad_form(unsigned char c) {
    static constexpr std::array<std::uint16_t, 10> kDigits{
        0x5230, 0x4F31, 0x5032, 0x5133, 0x4B34, 0x4C35, 0x4D36, 0x4737, 0x4838, 0x4939};
    if (c >= 'p' && c <= 'y') return {Form::fixed, kDigits[c - 'p']};
    switch (c) {
        case 'M': return {Form::fixed, key::KEYPAD_ENTER};
        case 'j': return {Form::fixed, 0x372A};
        case 'k': return {Form::fixed, 0x4E2B};
        case 'm': return {Form::fixed, 0x4A2D};
        case 'n': return {Form::fixed, 0x532E};
        case 'o': return {Form::fixed, 0xE02F};
        case 'X': return {Form::fixed, 0x0D3D};
        default: return letter_form(c);
    }
}

// CSI <n> ~ (and rxvt's ^ $ @ endings).
Form tilde_form(int n) {
    switch (n) {
        case 1: case 7: return {Form::cursor, key::HOME};
        case 4: case 8: return {Form::cursor, key::END};
        case 2: return {Form::cursor, key::INS};
        case 3: return {Form::cursor, key::DEL};
        case 5: return {Form::cursor, key::PGUP};
        case 6: return {Form::cursor, key::PGDN};
        case 11: case 12: case 13: case 14: case 15: return {Form::function, static_cast<std::uint16_t>(n - 10)};
        case 17: case 18: case 19: case 20: case 21: return {Form::function, static_cast<std::uint16_t>(n - 11)};
        case 23: case 24: return {Form::function, static_cast<std::uint16_t>(n - 12)};
        default: return {};
    }
}

// xterm's modifier parameter: 1 + (Shift 1, Alt 2, Ctrl 4, Meta 8).
unsigned modifiers(int param) {
    if (param < 2) return key::NONE;
    const int bits = param - 1;
    unsigned mods = key::NONE;
    if (bits & 1) mods |= key::SHIFT;
    if (bits & (2 | 8)) mods |= key::ALT;
    if (bits & 4) mods |= key::CTRL;
    return mods;
}

unsigned rxvt_modifiers(unsigned char final) {
    switch (final) {
        case '^': return key::CTRL;
        case '$': return key::SHIFT;
        case '@': return key::CTRL | key::SHIFT;
        default: return key::NONE;
    }
}

void put(Form form, unsigned mods, std::vector<std::uint16_t>* keys) {
    switch (form.kind) {
        case Form::none: return;
        case Form::cursor: keys->push_back(key::cursor_key(form.value, mods)); return;
        case Form::function: keys->push_back(key::function_key(form.value, mods)); return;
        case Form::fixed: keys->push_back(form.value); return;
    }
}

struct Sequence {
    std::size_t length = 0;  // 0: not complete yet
    bool valid = false;      // a key's form: digits and ';' then a final byte
    std::array<int, 4> params{};
    std::size_t count = 0;
    unsigned char final = 0;
};

// Parameters and final byte of a control sequence whose body starts at s[from].
Sequence scan_sequence(std::string_view s, std::size_t from) {
    Sequence q;
    bool marked = false;  // private markers or intermediates: a report, not a key
    for (std::size_t i = from; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= '0' && c <= '9') {
            if (q.count < q.params.size()) q.params[q.count] = std::min(q.params[q.count] * 10 + (c - '0'), 9999);
        } else if (c == ';') {
            if (q.count < q.params.size()) ++q.count;
        } else if (c >= 0x20 && c <= 0x3F) {
            marked = true;
        } else {
            if (q.count < q.params.size()) ++q.count;
            const bool final = c >= 0x40 && c <= 0x7E;
            // A control byte or a character cuts the sequence off and stays.
            q.length = final ? i + 1 : i;
            q.valid = final && !marked;
            q.final = c;
            return q;
        }
    }
    return q;
}

// What a UTF-8 character typed at the keyboard stands for on the PC: its code
// page 437 byte with scan code 0, as the Alt+keypad entry would give it.
std::optional<std::uint16_t> typed_character(char32_t c) {
    for (int b = 1; b < 256; ++b)
        if (cp437_glyph(static_cast<unsigned char>(b)) == c) return static_cast<std::uint16_t>(b);
    return std::nullopt;
}

// The bytes of a UTF-8 character at the start of s (keys appended), or nullopt
// when it is cut short.
std::optional<std::size_t> decode_utf8(std::string_view s, std::vector<std::uint16_t>* keys) {
    const auto lead = static_cast<unsigned char>(s[0]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length == 1 || lead >= 0xF8) return 1;  // a stray continuation byte
    char32_t c = lead & (0x3F >> (length - 1));
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= s.size()) return std::nullopt;
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80) return i;
        c = c << 6 | (b & 0x3F);
    }
    if (auto k = typed_character(c)) keys->push_back(*k);
    return length;
}

void alt_or_plain(unsigned char c, std::vector<std::uint16_t>* keys) {
    if (auto k = key::alt_with(c)) {
        keys->push_back(*k);
        return;
    }
    keys->push_back(key::ESC);
    if (auto k = key::for_char(c)) keys->push_back(*k);
}

}  // namespace

void KeyDecoder::add_sequence(std::string bytes, std::uint16_t code) {
    if (bytes.size() > 1) sequences_.emplace_back(std::move(bytes), code);
}

std::optional<std::size_t> KeyDecoder::decode_one(std::string_view s, std::vector<std::uint16_t>* keys) const {
    // The entry's own strings first, the longest that fits.
    std::size_t best = 0;
    std::uint16_t best_code = 0;
    bool longer_possible = false;
    for (const auto& [bytes, key_code] : sequences_) {
        if (s.starts_with(bytes) && bytes.size() > best) best = bytes.size(), best_code = key_code;
        else if (bytes.size() > s.size() && std::string_view(bytes).starts_with(s)) longer_possible = true;
    }
    if (best) {
        keys->push_back(best_code);
        return best;
    }

    const auto c = static_cast<unsigned char>(s[0]);
    if (c >= 0x80) return decode_utf8(s, keys);
    if (c != ESC) {
        if (auto k = key::for_char(c)) keys->push_back(*k);
        return 1;
    }
    if (s.size() == 1) return std::nullopt;
    const auto introducer = static_cast<unsigned char>(s[1]);
    if (introducer == '[' && s.size() > 2 && s[2] == '[') {  // the Linux console's F1-F5
        if (s.size() == 3) return std::nullopt;
        if (s[3] >= 'A' && s[3] <= 'E') keys->push_back(key::function_key(s[3] - 'A' + 1, key::NONE));
        return 4;
    }
    if (introducer == '[' || introducer == 'O') {
        const Sequence q = scan_sequence(s, 2);
        if (!q.length) {
            if (s.size() > kMaxSequence) return s.size();
            return std::nullopt;
        }
        if (!q.valid) return q.length;
        if (introducer == 'O') {
            // Old xterms put the modifier straight after SS3: ESC O 5 A.
            put(keypad_form(q.final), modifiers(q.params[q.count > 1 ? 1 : 0]), keys);
        } else if (q.final == '~' || rxvt_modifiers(q.final)) {
            put(tilde_form(q.params[0]), modifiers(q.params[1]) | rxvt_modifiers(q.final), keys);
        } else {
            put(letter_form(q.final), modifiers(q.params[1]), keys);
        }
        return q.length;
    }
    if (longer_possible) return std::nullopt;
    if (introducer == ESC) {
        // Esc twice is two presses; an Alt-prefixed sequence is too rare to
        // take a quick Esc, Esc for it.
        keys->push_back(key::ESC);
        return 1;
    }
    if (auto k = key::alt_with(introducer)) {
        keys->push_back(*k);
        return 2;
    }
    keys->push_back(key::ESC);
    return 1;
}

void KeyDecoder::drain(std::vector<std::uint16_t>* keys) {
    std::size_t at = 0;
    while (at < held_.size()) {
        const auto used = decode_one(std::string_view(held_).substr(at), keys);
        if (!used) break;
        at += *used;
    }
    held_.erase(0, at);
}

void KeyDecoder::feed(std::string_view bytes, std::vector<std::uint16_t>* keys) {
    held_.append(bytes);
    drain(keys);
}

void KeyDecoder::flush(std::vector<std::uint16_t>* keys) {
    while (!held_.empty()) {
        if (static_cast<unsigned char>(held_[0]) != ESC) {
            held_.erase(0, 1);  // a UTF-8 character cut short
        } else if (held_.size() == 1) {
            keys->push_back(key::ESC);
            held_.clear();
        } else if (held_.size() == 2) {
            // ESC O or ESC [ alone: Alt with the letter, as typed.
            alt_or_plain(static_cast<unsigned char>(held_[1]), keys);
            held_.clear();
        } else {
            held_.clear();  // a sequence cut short
        }
        drain(keys);
    }
}

}  // namespace con::term

#include "protocol_keys.h"

#include <string_view>

#include "console/key_chars.h"
#include "console/key_table.h"
#include "console/keys.h"
#include "sent_keypad.h"

namespace con::term {

namespace {

// The protocol's numbers for the keypad, from KP_0 on.
constexpr unsigned KEYPAD_FIRST = 57399;
constexpr unsigned KEYPAD_LAST = 57427;
// Their labels: KP_0 .. KP_DECIMAL (Num Lock on), KP_DIVIDE .. KP_ENTER,
// KP_EQUAL and KP_SEPARATOR (which the PC's keypad has not), then KP_LEFT ..
// KP_BEGIN (Num Lock off) by the digit keys they share.
constexpr std::string_view KEYPAD_LABELS = "0123456789./*-+\r=,468293710.5";
static_assert(KEYPAD_LABELS.size() == KEYPAD_LAST - KEYPAD_FIRST + 1);
constexpr unsigned NUM_LOCK_LAST = 10;

std::optional<std::uint16_t> keypad(unsigned code, unsigned mods) {
    const unsigned i = code - KEYPAD_FIRST;
    const char label = KEYPAD_LABELS[i];
    if (label == '=' || label == ',') return key::for_char(static_cast<unsigned char>(label));
    return sent_keypad_key(*key::keypad_pc_key(label), mods, i <= NUM_LOCK_LAST);
}

}  // namespace

std::optional<std::uint16_t> protocol_key(unsigned code, unsigned mods, char32_t text) {
    if (code >= KEYPAD_FIRST && code <= KEYPAD_LAST) return keypad(code, mods);
    if (code >= 0x80 && !text) return std::nullopt;  // modifier, lock and media keys
    // Esc, Enter, Tab and Backspace always, other keys with Ctrl or Alt, by
    // the key the PC has for them.
    const bool control = code == 27 || code == 13 || code == 9 || code == 127;
    if (control || mods & (key::CTRL | key::ALT)) {
        const auto pc = code < 0x80 ? key::pc_key_of(static_cast<unsigned char>(code)) : std::nullopt;
        return pc ? key::for_pc_key(*pc, mods, 0) : std::nullopt;
    }
    return key::typed(text ? text : code);
}

}  // namespace con::term

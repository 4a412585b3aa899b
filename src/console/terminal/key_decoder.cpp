#include "key_decoder.h"

#include <algorithm>
#include <array>

#include "console/key_chars.h"
#include "console/key_table.h"
#include "console/keys.h"
#include "console/utf8.h"
#include "mouse_reports.h"
#include "protocol_keys.h"
#include "sent_keypad.h"
#include "xterm_modifiers.h"

namespace con::term {

namespace {

constexpr unsigned char ESC = 0x1B;
// A sequence longer than this without its final byte is noise.
constexpr std::size_t MAX_SEQUENCE = 48;
// A status report's bytes before its ST; the style's is a dozen.
constexpr std::size_t MAX_ANSWER = 64;
// Past any key's number (the protocol's reach Unicode's top).
constexpr int MAX_NUMBER = 0x10FFFF + 1;

// What a final byte (or a CSI ~ number) stands for.
struct Form {
    enum Kind : std::uint8_t { none, cursor, keypad, function, fixed } kind = none;
    std::uint16_t value = 0;    // the plain (grey) cursor key, F number or fixed code
    key::PcKey pad{};           // the keypad key
    unsigned held = key::NONE;  // a modifier the form itself tells (Shift+Tab's Shift)
};

// The keypad key labelled c, as the terminal sends it with Num Lock off.
Form keypad(char c) { return {Form::keypad, 0, *key::keypad_pc_key(c)}; }

// CSI <letter> and SS3 <letter>.
Form letter_form(unsigned char c) {
    switch (c) {
        case 'A': return {Form::cursor, key::UP};
        case 'B': return {Form::cursor, key::DOWN};
        case 'C': return {Form::cursor, key::RIGHT};
        case 'D': return {Form::cursor, key::LEFT};
        case 'H': return {Form::cursor, key::HOME};
        case 'F': return {Form::cursor, key::END};
        case 'E': return keypad('5');
        case 'P': return {Form::function, 1};
        case 'Q': return {Form::function, 2};
        case 'R': return {Form::function, 3};
        case 'S': return {Form::function, 4};
        case 'Z': return {Form::fixed, key::SHIFT_TAB, {}, key::SHIFT};
        default: return {};
    }
}

// The keypad in application mode (SS3 only). The terminals send SS3 p-y and
// SS3 n with Num Lock off only (with it on, they send the digits), so these
// are the keypad's cursor keys.
Form keypad_form(unsigned char c) {
    if (c >= 'p' && c <= 'y') return keypad(static_cast<char>('0' + (c - 'p')));
    switch (c) {
        case 'M': return keypad('\r');
        case 'j': return keypad('*');
        case 'k': return keypad('+');
        case 'm': return keypad('-');
        case 'n': return keypad('.');
        case 'o': return keypad('/');
        case 'X': return {Form::fixed, 0x0D3D};  // keypad =, which the PC has not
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
        case Form::keypad:
            if (auto k = sent_keypad_key(form.pad, mods, false)) keys->push_back(*k);
            return;
        case Form::function: keys->push_back(key::function_key(form.value, mods)); return;
        case Form::fixed:
            // Shift+Tab and keypad = have no Alt form.
            if (auto k = key::pick({form.value, form.value, form.value, 0}, mods)) keys->push_back(*k);
            return;
    }
}

}  // namespace

struct Sequence {
    std::size_t length = 0;  // 0: not complete yet
    bool valid = false;      // a key's form: digits, ':' and ';' then a final byte
    // The first part of each, before any ':'; the protocol's third is the
    // first character typed.
    std::array<int, 4> params{};
    std::size_t count = 0;
    unsigned char final = 0;
};

namespace {

// Parameters and final byte of a control sequence whose body starts at s[from].
Sequence scan_sequence(std::string_view s, std::size_t from) {
    Sequence q;
    bool marked = false;  // private markers or intermediates: a report, not a key
    bool sub = false;     // past a ':' in this parameter
    for (std::size_t i = from; i < s.size(); ++i) {
        if (i - from >= MAX_SEQUENCE) {  // noise, cut where it went too long
            q.length = i;
            return q;
        }
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= '0' && c <= '9') {
            if (q.count < q.params.size() && !sub)
                q.params[q.count] = std::min(q.params[q.count] * 10 + (c - '0'), MAX_NUMBER);
        } else if (c == ';') {
            if (q.count < q.params.size()) ++q.count;
            sub = false;
        } else if (c == ':') {
            sub = true;
        } else if (c == '$' && !marked) {
            // rxvt's Shift ending; the program asks for no report that has
            // it as an intermediate.
            if (q.count < q.params.size()) ++q.count;
            q.length = i + 1;
            q.valid = true;
            q.final = c;
            return q;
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

// The bytes of the typed character at the start of s (its key appended), or
// nullopt when it is cut short; bytes that are no character give no key.
std::optional<std::size_t> typed_character(std::string_view s, std::vector<std::uint16_t>* keys) {
    const Utf8Sequence c =
        read_utf8(reinterpret_cast<const unsigned char*>(s.data()), s.size(), Utf8Rule::shape);
    if (c.status == Utf8Status::cut_short) return std::nullopt;
    if (c.status == Utf8Status::valid)
        if (auto k = key::typed(c.code)) keys->push_back(*k);
    return c.length;
}

// The modifiers of what it appended: Alt, or none for Esc and c.
unsigned alt_or_plain(unsigned char c, std::vector<std::uint16_t>* keys) {
    if (auto k = key::alt_with(c)) {
        keys->push_back(*k);
        return key::ALT;
    }
    keys->push_back(key::ESC);
    if (auto k = key::for_char(c)) keys->push_back(*k);
    return key::NONE;
}

}  // namespace

void KeyDecoder::add_sequence(std::string bytes, std::uint16_t code, unsigned mods) {
    if (bytes.size() < 2) return;
    const auto [at, added] = sequence_at_.try_emplace(bytes, sequences_.size());
    if (!added) {
        EntrySequence& n = sequences_[at->second];
        if (n.code != code) n.ambiguous = true;
        // One string for a key with and without a modifier tells no modifier.
        n.mods &= mods;
        return;
    }
    sequences_.push_back({std::move(bytes), code, mods, false});
}

std::optional<LockState> KeyDecoder::take_locks() {
    auto locks = locks_;
    locks_.reset();
    return locks;
}

void KeyDecoder::note_locks(int modifier_param) {
    if (!lock_reports_) return;
    const int bits = modifier_param > 0 ? modifier_param - 1 : 0;
    locks_ = LockState{(bits & 64) != 0, (bits & 128) != 0};
}

std::optional<std::size_t> KeyDecoder::decode_one(std::string_view s, bool final, std::vector<std::uint16_t>* keys) {
    // The entry's own strings first, the longest that fits; while a longer one
    // may still come, nothing is decided.
    std::size_t best = 0;
    std::uint16_t best_code = 0;
    unsigned best_mods = key::NONE;
    bool best_ambiguous = false;
    bool longer_possible = false;
    for (const EntrySequence& n : sequences_) {
        if (s.starts_with(n.bytes) && n.bytes.size() > best)
            best = n.bytes.size(), best_code = n.code, best_mods = n.mods, best_ambiguous = n.ambiguous;
        else if (n.bytes.size() > s.size() && std::string_view(n.bytes).starts_with(s)) longer_possible = true;
    }
    if (longer_possible && !final) return std::nullopt;
    if (best && !best_ambiguous) {
        // A plain key in the entry's form still tells the locks: none on.
        if (s[0] == ESC && s[1] == '[') note_locks(scan_sequence(s.substr(0, best), 2).params[1]);
        keys->push_back(best_code);
        mods_ = best_mods;
        return best;
    }

    const auto c = static_cast<unsigned char>(s[0]);
    if (c >= 0x80) {
        const auto used = typed_character(s, keys);
        return used ? used : final ? std::optional<std::size_t>(1) : std::nullopt;
    }
    if (c != ESC) {
        if (auto k = key::for_char(c)) keys->push_back(*k);
        return 1;
    }
    return decode_escape(s, final, keys);
}

std::optional<std::size_t> KeyDecoder::decode_escape(std::string_view s, bool final,
                                                     std::vector<std::uint16_t>* keys) {
    if (s.size() == 1) {
        if (!final) return std::nullopt;
        keys->push_back(key::ESC);
        return 1;
    }
    const auto introducer = static_cast<unsigned char>(s[1]);
    if (introducer == '[' && s.size() > 2 && s[2] == '[') {  // the Linux console's F1-F5
        if (s.size() == 3) return final ? std::optional<std::size_t>(3) : std::nullopt;
        if (s[3] >= 'A' && s[3] <= 'E') keys->push_back(key::function_key(s[3] - 'A' + 1, key::NONE));
        return 4;
    }
    if (introducer == '[' && s.size() > 2 && s[2] == 'M') return old_mouse_report(s, final, keys);
    if (introducer == '[' || introducer == 'O') {
        const Sequence q = scan_sequence(s, 2);
        if (!q.length) {
            if (!final) return std::nullopt;
            // ESC O or ESC [ alone: Alt with the letter, as typed; a sequence
            // cut short is dropped.
            if (s.size() == 2) mods_ = alt_or_plain(introducer, keys);
            return s.size();
        }
        if (q.valid) mods_ = sequence_key(introducer, q, key::NONE, keys);
        else if (introducer == '[' && s[2] == '<') mouse_report(q, keys);
        return q.length;
    }
    if (introducer == ESC) {
        // rxvt sends Alt with a cursor or function key as Esc before the
        // key's sequence; otherwise Esc twice is two presses.
        if (s.size() == 2 && !final) return std::nullopt;
        if (s.size() > 2 && (s[2] == '[' || s[2] == 'O')) {
            const Sequence q = scan_sequence(s, 3);
            if (!q.length && !final) return std::nullopt;
            if (q.valid && q.length) {
                std::vector<std::uint16_t> alt;
                const unsigned mods = sequence_key(static_cast<unsigned char>(s[2]), q, key::ALT, &alt);
                if (!alt.empty()) {
                    keys->insert(keys->end(), alt.begin(), alt.end());
                    mods_ = mods;
                    return q.length;
                }
            }
        }
        keys->push_back(key::ESC);
        return 1;
    }
    if (introducer == 'P') {
        const auto report = status_report(s, final);
        if (!report || *report > 0) return report;
    }
    if (auto k = key::alt_with(introducer)) {
        keys->push_back(*k);
        mods_ = key::ALT;
        return 2;
    }
    keys->push_back(key::ESC);
    return 1;
}

// CSI < button ; column ; row M (pressed) or m (released).
void KeyDecoder::mouse_report(const Sequence& q, std::vector<std::uint16_t>* keys) {
    if (q.final != 'M' && q.final != 'm') return;
    if (auto k = wheel_of_report(q.params[0], q.final == 'M')) keys->push_back(*k);
}

std::optional<std::size_t> KeyDecoder::old_mouse_report(std::string_view s, bool final,
                                                        std::vector<std::uint16_t>* keys) {
    constexpr std::size_t length = 3 + OLD_REPORT_BYTES;
    if (s.size() < length) return final ? std::optional<std::size_t>(s.size()) : std::nullopt;  // cut short: dropped
    // The button byte is 32 past the number; 3 is a release of any.
    const int button = static_cast<unsigned char>(s[3]) - 32;
    if (auto k = wheel_of_report(button, (button & 3) != 3)) keys->push_back(*k);
    return length;
}

std::optional<std::size_t> KeyDecoder::status_report(std::string_view s, bool final) {
    // The answer to the start's question for the cursor style, come too late
    // (DCS 0 or 1, $ r, ..., ST), is no keys; an Alt+P typed is one (0). Until
    // the bytes after ESC P tell which, or the escape delay has passed, nothing
    // is decided, so that a split read decodes as the whole.
    constexpr std::string_view marker = "$r";
    const std::string_view head = s.substr(2, 1 + marker.size());
    const bool answer_so_far =
        head.empty() || ((head[0] == '0' || head[0] == '1') && marker.starts_with(head.substr(1)));
    if (!answer_so_far) return 0;
    if (head.size() <= marker.size()) return final ? std::optional<std::size_t>(0) : std::nullopt;
    // An answer ends at its ST or at the first byte none can hold; that byte
    // is the user's again, so a lost ST costs no keys after it.
    for (std::size_t i = 2 + head.size(); i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == ESC) {
            if (i + 1 == s.size()) return final ? std::optional<std::size_t>(i) : std::nullopt;
            return s[i + 1] == '\\' ? i + 2 : i;
        }
        if (c < 0x20 || i >= MAX_ANSWER) return i;
    }
    return final ? std::optional<std::size_t>(s.size()) : std::nullopt;  // a report cut short is dropped
}

unsigned KeyDecoder::sequence_key(unsigned char introducer, const Sequence& q, unsigned mods,
                                  std::vector<std::uint16_t>* keys) {
    Form form;
    if (introducer == 'O') {
        // Old xterms put the modifier straight after SS3: ESC O 5 A.
        form = keypad_form(q.final);
        mods |= xterm_modifiers(q.params[q.count > 1 ? 1 : 0]);
    } else {
        note_locks(q.params[1]);
        mods |= xterm_modifiers(q.params[1]);
        if (q.final == 'u') {
            const auto k = protocol_key(static_cast<unsigned>(q.params[0]), mods, static_cast<char32_t>(q.params[2]));
            if (k) keys->push_back(*k);
            return mods;
        }
        if (q.final == '~' || rxvt_modifiers(q.final)) {
            form = tilde_form(q.params[0]);
            mods |= rxvt_modifiers(q.final);
        } else {
            form = letter_form(q.final);
        }
    }
    mods |= form.held;
    put(form, mods, keys);
    return mods;
}

void KeyDecoder::drain(bool final, std::vector<DecodedKey>* keys) {
    std::size_t at = 0;
    std::vector<std::uint16_t> codes;
    while (at < held_.size()) {
        codes.clear();
        mods_ = key::NONE;
        const auto used = decode_one(std::string_view(held_).substr(at), final, &codes);
        if (!used) break;
        // Each key carries the modifiers its bytes told, none where they told none.
        for (std::uint16_t code : codes) keys->push_back({code, mods_});
        at += *used;
    }
    held_.erase(0, at);
}

void KeyDecoder::feed(std::string_view bytes, std::vector<DecodedKey>* keys) {
    held_.append(bytes);
    drain(false, keys);
}

void KeyDecoder::flush(std::vector<DecodedKey>* keys) { drain(true, keys); }

}  // namespace con::term

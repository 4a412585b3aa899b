// Bytes from the terminal to BIOS enhanced key codes. The common xterm forms
// (CSI and SS3 with modifier parameters, ESC-prefixed Alt, the keypad in
// application mode, rxvt's ^ $ @ endings), the keyboard protocol's CSI u
// reports and the mouse's reports are decoded here whatever TERM says, so a
// wrong TERM does not turn keys into garbage; the terminfo entry's own key
// strings come first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace con::term {

struct LockState {
    bool caps = false, num = false;
    bool operator==(const LockState&) const = default;
};

// A key as the bytes gave it: its BIOS code and the modifiers (con::key::Mod
// bits) the bytes told were held, which the code alone may not (Shift+Right
// has Right's code).
struct DecodedKey {
    std::uint16_t code = 0;
    unsigned mods = 0;
    bool operator==(const DecodedKey&) const = default;
};

struct Sequence;

class KeyDecoder {
public:
    // A key string named by the terminal's entry. A string named twice for
    // different keys is not used: the built-in forms decide it. mods: the
    // modifiers the entry names for it.
    void add_sequence(std::string bytes, std::uint16_t code, unsigned mods = 0);
    // With the keyboard protocol on, every key report carries the lock states.
    void set_lock_reports(bool on) { lock_reports_ = on; }

    // Takes bytes as they come; complete keys are appended to *keys.
    void feed(std::string_view bytes, std::vector<DecodedKey>* keys);
    // True when the bytes held may begin a longer key (a lone Esc, say): the
    // caller waits the escape delay for more before calling flush.
    bool pending() const { return !held_.empty(); }
    // No more bytes came in time: what is held stands for itself.
    void flush(std::vector<DecodedKey>* keys);
    // The lock states the latest key reported, once; nullopt when none did.
    std::optional<LockState> take_locks();

private:
    // The bytes used by the key at the start of s (at least one; its key, if
    // any, appended), or nullopt when s may be the start of a longer key and
    // more bytes can still come (not final). What it decodes sets mods_.
    std::optional<std::size_t> decode_one(std::string_view s, bool final, std::vector<std::uint16_t>* keys);
    std::optional<std::size_t> decode_escape(std::string_view s, bool final, std::vector<std::uint16_t>* keys);
    // A mouse report gives a notch of the wheel or nothing.
    static void mouse_report(const Sequence& q, std::vector<std::uint16_t>* keys);
    static std::optional<std::size_t> old_mouse_report(std::string_view s, bool final,
                                                       std::vector<std::uint16_t>* keys);
    // The bytes of a status report at s to drop, 0 when s holds none, nullopt
    // when more must come to tell.
    static std::optional<std::size_t> status_report(std::string_view s, bool final);
    // The key of a complete control sequence (CSI or SS3), with mods added;
    // returns the modifiers it was decoded with.
    unsigned sequence_key(unsigned char introducer, const Sequence& q, unsigned mods, std::vector<std::uint16_t>* keys);
    void note_locks(int modifier_param);
    void drain(bool final, std::vector<DecodedKey>* keys);

    std::string held_;
    struct EntrySequence {
        std::string bytes;
        std::uint16_t code;
        unsigned mods;
        bool ambiguous;
    };
    std::vector<EntrySequence> sequences_;
    // Where each string stands in sequences_: an entry names a hundred or
    // more, all added at start.
    std::unordered_map<std::string, std::size_t> sequence_at_;
    bool lock_reports_ = false;
    std::optional<LockState> locks_;
    // The modifiers of the key decode_one is decoding.
    unsigned mods_ = 0;
};

}  // namespace con::term

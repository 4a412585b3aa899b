// Bytes from the terminal to BIOS enhanced key codes. The common xterm forms
// (CSI and SS3 with modifier parameters, ESC-prefixed Alt, the keypad in
// application mode) are decoded here whatever TERM says, so a wrong TERM does
// not turn keys into garbage; the terminfo entry's own key strings come first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace con::term {

class KeyDecoder {
public:
    // A key string named by the terminal's entry.
    void add_sequence(std::string bytes, std::uint16_t code);

    // Takes bytes as they come; complete keys are appended to *keys.
    void feed(std::string_view bytes, std::vector<std::uint16_t>* keys);
    // True when the bytes held may begin a longer key (a lone Esc, say): the
    // caller waits the escape delay for more before calling flush.
    bool pending() const { return !held_.empty(); }
    // No more bytes came in time: what is held stands for itself.
    void flush(std::vector<std::uint16_t>* keys);

private:
    // The bytes used by the key at the start of s (at least one; its key, if
    // any, appended), or nullopt when s may be the start of a longer key.
    std::optional<std::size_t> decode_one(std::string_view s, std::vector<std::uint16_t>* keys) const;
    void drain(std::vector<std::uint16_t>* keys);

    std::string held_;
    std::vector<std::pair<std::string, std::uint16_t>> sequences_;
};

}  // namespace con::term

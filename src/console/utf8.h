// Reading one UTF-8 sequence, by the rule its source calls for. Inline: the
// viewer reads every character of a screen's text through it.
#pragma once

#include <cstddef>

namespace con {

enum class Utf8Rule {
    // Well-formed as Unicode has it: leads C2h-F4h, no overlong form, no
    // surrogate, nothing past U+10FFFF. Text, where anything else is shown
    // as the bytes it is.
    strict,
    // The shape alone: a lead C0h-F7h and its continuation bytes, taken as
    // they come. Keys a terminal sends and a font's Unicode table, which are
    // read as their makers wrote them.
    shape,
};

enum class Utf8Status { valid, invalid, cut_short };

struct Utf8Sequence {
    std::size_t length;  // valid: the sequence's; invalid: its lead and the continuations before the
                         // byte that does not fit (at least 1); cut short: the bytes there
    char32_t code;       // valid only
    Utf8Status status;   // cut short: every byte there fits, but the sequence goes on past n
};

namespace utf8_detail {

// The sequence's length a lead announces, 0 for a byte that cannot lead.
constexpr std::size_t announced(unsigned char lead, Utf8Rule rule) {
    if (lead < 0x80) return 1;
    if (rule == Utf8Rule::strict)
        return lead < 0xC2 ? 0 : lead <= 0xDF ? 2 : lead <= 0xEF ? 3 : lead <= 0xF4 ? 4 : 0;
    return lead < 0xC0 ? 0 : lead <= 0xDF ? 2 : lead <= 0xEF ? 3 : lead <= 0xF7 ? 4 : 0;
}

// Under the strict rule the second byte's narrower range rules out overlong
// forms, surrogates and code points past U+10FFFF.
constexpr bool fits(unsigned char lead, std::size_t at, unsigned char b, Utf8Rule rule) {
    if (rule == Utf8Rule::strict && at == 1) {
        if (lead == 0xE0) return b >= 0xA0 && b <= 0xBF;
        if (lead == 0xED) return b >= 0x80 && b <= 0x9F;
        if (lead == 0xF0) return b >= 0x90 && b <= 0xBF;
        if (lead == 0xF4) return b >= 0x80 && b <= 0x8F;
    }
    return (b & 0xC0) == 0x80;
}

}  // namespace utf8_detail

// The sequence at s[0, n), n > 0.
constexpr Utf8Sequence read_utf8(const unsigned char* s, std::size_t n, Utf8Rule rule) {
    const unsigned char lead = s[0];
    const std::size_t length = utf8_detail::announced(lead, rule);
    if (length == 1) return {1, lead, Utf8Status::valid};
    if (length == 0) return {1, 0, Utf8Status::invalid};
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= n) return {i, 0, Utf8Status::cut_short};
        if (!utf8_detail::fits(lead, i, s[i], rule)) return {i, 0, Utf8Status::invalid};
        code = code << 6 | (s[i] & 0x3F);
    }
    return {length, code, Utf8Status::valid};
}

}  // namespace con

// One UTF-8 sequence under each rule: what text, keys and fonts rely on.
#include "console/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using con::Utf8Rule;
using con::Utf8Status;

struct Read {
    Utf8Status status;
    std::size_t length;
    char32_t code;  // when valid
};

// The code counts only beside a valid status. Otherwise 0 is put in its place, so a failing row
// can be compared without relying on what read_utf8 leaves there.
Read read(const std::string& bytes, Utf8Rule rule) {
    const auto c = con::read_utf8(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), rule);
    return {c.status, c.length, c.status == Utf8Status::valid ? c.code : 0};
}

TEST(Utf8, EachRuleTakesItsOwnSequences) {
    constexpr auto V = Utf8Status::valid, I = Utf8Status::invalid, C = Utf8Status::cut_short;
    struct Case {
        const char* name;
        std::string bytes;
        Read strict, shape;
    };
    // Shape still computes what strict refuses: C1 81 carries the bits 00001 and 000001, which
    // make 41h, 'A', and F4 90 80 80 gives 4 << 18 plus 10h << 12, which is 110000h. E2 82
    // followed by A fails with length 2, so the A is not swallowed with the broken sequence. F0
    // followed by A is invalid and not cut short, because the wrong byte is already there.
    const Case cases[] = {
        {"ascii", "A", {V, 1, 'A'}, {V, 1, 'A'}},
        {"two bytes", "\xC3\xA9", {V, 2, 0xE9}, {V, 2, 0xE9}},
        {"three bytes", "\xE2\x82\xAC", {V, 3, 0x20AC}, {V, 3, 0x20AC}},
        {"four bytes", "\xF0\x9F\x98\x80", {V, 4, 0x1F600}, {V, 4, 0x1F600}},
        {"stray continuation", "\x80", {I, 1, 0}, {I, 1, 0}},
        {"overlong two", "\xC1\x81", {I, 1, 0}, {V, 2, 'A'}},
        {"overlong three", "\xE0\x80\xAF", {I, 1, 0}, {V, 3, '/'}},
        {"surrogate", "\xED\xA0\x80", {I, 1, 0}, {V, 3, 0xD800}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {I, 1, 0}, {V, 4, 0x110000}},
        {"lead F5", "\xF5\x80\x80\x80", {I, 1, 0}, {V, 4, 0x140000}},
        {"lead F8", "\xF8\x88\x80\x80", {I, 1, 0}, {I, 1, 0}},
        {"broken after two", "\xE2\x82" "A", {I, 2, 0}, {I, 2, 0}},
        {"cut by the end", "\xE2\x82", {C, 2, 0}, {C, 2, 0}},
        {"broken before the end", "\xF0" "A", {I, 1, 0}, {I, 1, 0}},
    };
    for (const Case& c : cases) {
        for (const auto& [rule, want] : {std::pair{Utf8Rule::strict, c.strict}, std::pair{Utf8Rule::shape, c.shape}}) {
            const Read got = read(c.bytes, rule);
            // The messages carry the row and the rule, since a failure in the loop shows the same
            // source line whichever row it came from.
            const char* which = rule == Utf8Rule::strict ? "strict" : "shape";
            EXPECT_EQ(got.status, want.status) << c.name << ", " << which;
            EXPECT_EQ(got.length, want.length) << c.name << ", " << which;
            EXPECT_EQ(got.code, want.code) << c.name << ", " << which;
        }
    }
}

}  // namespace

// Random coloured lines: the shown text equals the line stripped of its
// escapes and overstrikes piece by piece as it was made, the painter's
// characters spell the same text, and every shown byte leads back to the
// line's byte it shows.
#include <gtest/gtest.h>

#include <random>

#include "vyk/ansi/shown_text.h"
#include "vyk/ansi/styled_line.h"

namespace {

using vyk::ansi::Encoding;

// A line and the text it shows, made together from pieces whose stripped
// form is known.
struct Made {
    std::string line, stripped;
};

Made random_line(std::mt19937& rng, Encoding e) {
    const std::vector<std::string> words = {"commit", "a", "diff --git", "\xc3\xa9t\xc3\xa9", "\xe4\xb8\xad",
                                            "x=1;", "[31m", " ", "~"};
    const std::vector<std::string> escapes = {
        "\x1b[m", "\x1b[0m", "\x1b[1;31m", "\x1b[38;5;208m", "\x1b[48:2::10:20:30m", "\x1b[4:3m", "\x1b[K",
        "\x1b[?25l", "\x1b]8;;http://x/\x1b\\", "\x1b]0;t\x07", "\x1b(B", "\x1b[2A", "\x1b[1;7;22;27m"};
    Made m;
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    const std::size_t pieces = pick(12);
    for (std::size_t i = 0; i < pieces; ++i) {
        switch (pick(5)) {
            case 0: case 1: {
                const std::string& w = words[pick(words.size())];
                m.line += w, m.stripped += w;
                break;
            }
            case 2: m.line += escapes[pick(escapes.size())]; break;
            case 3: {
                // "é" in the encoding, or a letter.
                const std::string c = pick(2) == 0 ? "k" : e == Encoding::utf8 ? "\xc3\xa9" : "\x82";
                if (pick(2) == 0) m.line += c + "\b" + c;
                else m.line += "_\b" + c;
                m.stripped += c;
                break;
            }
            default: {
                const int n = 1 + static_cast<int>(pick(3));
                m.line += "\x1b[" + std::to_string(n) + "C";
                m.stripped += std::string(static_cast<std::size_t>(n), ' ');
                break;
            }
        }
    }
    // A sequence the line's end cuts short shows as text.
    if (pick(4) == 0) m.line += "\x1b[3", m.stripped += "\x1b[3";
    return m;
}

TEST(ShownTextProperty, EqualsTheLineStrippedOfEscapesAndOverstrikes) {
    std::mt19937 rng(28);
    vyk::ansi::ShownText t;
    std::vector<vyk::ansi::StyledChar> chars;
    for (int trial = 0; trial < 3000; ++trial) {
        for (const Encoding e : {Encoding::utf8, Encoding::cp437}) {
            const Made m = random_line(rng, e);
            const auto* s = reinterpret_cast<const unsigned char*>(m.line.data());
            vyk::ansi::read_shown_text(s, m.line.size(), e, t);
            ASSERT_EQ(t.text, m.stripped) << m.line;
            vyk::ansi::read_styled_line(s, m.line.size(), e, 0x07, chars);
            std::string spelt;
            for (const auto& c : chars) {
                ASSERT_EQ(c.text_at, spelt.size()) << m.line;
                spelt += c.length == 0 ? std::string(" ") : m.line.substr(c.offset, c.length);
            }
            ASSERT_EQ(spelt, t.text) << m.line;
            for (std::size_t i = 0; i < t.text.size(); ++i) {
                const std::size_t at = t.source_of(i);
                ASSERT_LT(at, m.line.size());
                if (t.text[i] != m.line[at]) {
                    ASSERT_EQ(m.line[at], '\x1b') << m.line << " at " << i;
                }
                ASSERT_GT(t.source_end_of(i + 1), at);
            }
        }
    }
}

}  // namespace

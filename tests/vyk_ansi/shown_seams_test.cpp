// The stretches of a styled line's shown text left to a search: a text
// shown across any escape, overstrike or cursor move stands in one of them,
// and they hold nothing the line does not show.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "vyk/ansi/shown_seams.h"
#include "vyk/ansi/shown_text.h"

namespace {

using vyk::ansi::Encoding;

std::string random_line(std::mt19937& rng, Encoding e) {
    const std::vector<std::string> escapes = {"\x1b[m", "\x1b[1;31m", "\x1b[38:2::1:2:3m", "\x1b[K", "\x1b[?25l",
                                              "\x1b]8;;http://x/\x1b\\", "\x1b]0;abc\x07", "\x1b(B", "\x1b",
                                              "\x1b[C", "\x1b[2C", "\x1b[9C", "\x1b[40C", "\b"};
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    std::string line;
    for (std::size_t i = pick(10); i > 0; --i) {
        switch (pick(4)) {
            case 0: line += escapes[pick(escapes.size())]; break;
            case 1: {
                const std::string c = pick(3) == 0 ? (e == Encoding::utf8 ? "\xc3\xa9" : "\x82") : std::string(1, "abc_"[pick(4)]);
                line += c + "\b" + (pick(2) == 0 ? c : std::string(1, "ab_"[pick(3)]));
                break;
            }
            default:
                // Runs short and long beside the reach.
                for (std::size_t n = pick(3) == 0 ? pick(30) : pick(4); n > 0; --n) line += "abcde "[pick(6)];
        }
    }
    // An escape that runs to the line's end.
    if (pick(6) == 0) line += "\x1b]2;cde" + std::string(pick(8), 'd');
    return line;
}

TEST(ShownSeams, HoldEveryTextShownAcrossAPieceAndOnlyShownText) {
    std::mt19937 rng(7);
    vyk::ansi::ShownText full;
    vyk::ansi::ShownSeams seams;
    for (int round = 0; round < 4000; ++round) {
        const Encoding e = round % 2 ? Encoding::utf8 : Encoding::cp437;
        const std::string line = random_line(rng, e);
        const auto* s = reinterpret_cast<const unsigned char*>(line.data());
        vyk::ansi::read_shown_text(s, line.size(), e, full);
        const std::size_t reach = static_cast<std::size_t>(round % 6), len = reach + 1;
        vyk::ansi::read_shown_seams(s, line.size(), e, reach, seams);
        SCOPED_TRACE(testing::Message() << "line [" << line << "] reach " << reach);

        std::vector<std::string> stretches;
        std::size_t start = 0;
        for (const std::size_t end : seams.ends) {
            ASSERT_GT(end - start, reach);
            stretches.push_back(seams.text.substr(start, end - start));
            for (std::size_t i = 0; i + len <= stretches.back().size(); ++i)
                EXPECT_NE(full.text.find(stretches.back().substr(i, len)), std::string::npos) << "not shown";
            start = end;
        }
        ASSERT_EQ(start, seams.text.size());

        // A text within one run of the line's own bytes is the raw search's;
        // any other must be in a stretch.
        for (std::size_t i = 0; i + len <= full.text.size(); ++i) {
            const auto run = std::upper_bound(full.runs.begin(), full.runs.end(), i,
                                              [](std::size_t a, const auto& r) { return a < r.shown; }) - 1;
            const auto next = run + 1;
            const bool own_bytes = !run->blanks && (next == full.runs.end() || next->shown >= i + len);
            if (own_bytes) continue;
            const std::string w = full.text.substr(i, len);
            bool held = false;
            for (const std::string& st : stretches) held = held || st.find(w) != std::string::npos;
            EXPECT_TRUE(held) << "[" << w << "] at " << i << " of [" << full.text << "]";
        }
    }
}

}  // namespace

// F and S in coloured text against the obvious search of the text with its
// escapes and overstrikes taken out: the scan, record by record or over
// large reads, stops behind the first line that shows the text, though
// colour changes, hyperlinks and overstrikes stand inside it, or reaches the
// end.
#include <algorithm>
#include <string>
#include <vector>

#include "line_search_fixture.h"

namespace {

// The escapes the lines are coloured with; none shows a character.
const char* const ESCAPES[] = {"\x1b[31m", "\x1b[0m", "\x1b[m", "\x1b[1;32m", "\x1b[38;5;196m", "\x1b[38:2::9:9:9m",
                               "\x1b[K", "\x1b]8;;http://h/x\x07", "\x1b]8;;\x1b\\"};

// A line as shown: each escape above left out, an overstrike as its last
// character.
std::string shown(const std::string& line) {
    std::string out;
    for (std::size_t i = 0; i < line.size();) {
        if (line[i] == '\x1b' && line[i + 1] == '[') {
            i += 2;
            while (!(line[i] >= 0x40 && line[i] <= 0x7e)) ++i;
            ++i;
        } else if (line[i] == '\x1b' && line[i + 1] == ']') {
            while (line[i] != '\x07' && line[i] != '\\') ++i;
            ++i;
        } else if (i + 2 < line.size() && line[i + 1] == '\b') {
            out += line[i + 2];
            i += 3;
        } else {
            out += line[i++];
        }
    }
    return out;
}

class ColouredSearch : public qxtest::LineSearchTest {};

TEST_F(ColouredSearch, StopsBehindTheFirstLineShowingTheTextAsTheObviousSearchOfItFindsIt) {
    const std::size_t scan_sizes[] = {0, vyk::SCAN_BUFF_MIN, 5003, vyk::SCAN_BUFF_SIZE};
    int hits = 0, misses = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        qxtest::LineDice dice(seed);
        const auto pick = [&](int lo, int hi) { return dice.pick(lo, hi); };
        const auto escape = [&] { return std::string(ESCAPES[pick(0, static_cast<int>(std::size(ESCAPES)) - 1)]); };
        // A character, bold or underlined by an overstrike now and then;
        // in half the texts colours alone, as most coloured output is.
        const bool overstrikes = seed % 2 == 0;
        const auto character = [&](char c) {
            const int how = pick(0, 9);
            if (!overstrikes || c == ' ' || how > 1) return std::string(1, c);
            return std::string(1, how == 0 ? c : '_') + '\b' + c;
        };
        // Text styled as coloured output is: escapes between characters.
        const auto styled = [&](const std::string& text, int escape_percent) {
            std::string out;
            for (const char c : text) {
                if (pick(1, 100) <= escape_percent) out += escape();
                out += character(c);
            }
            return out;
        };
        const std::string needle = dice.needle(10);
        std::vector<std::string> lines = dice.lines(40, 10, 5000);
        // The text planted in a few lines before they are styled, so that
        // escapes and overstrikes fall inside it.
        for (int n = pick(0, 2); n > 0; --n) {
            std::string& line = lines[static_cast<std::size_t>(pick(0, static_cast<int>(lines.size()) - 1))];
            if (line.size() < needle.size()) continue;
            line.replace(static_cast<std::size_t>(pick(0, static_cast<int>(line.size() - needle.size()))),
                         needle.size(), needle);
        }
        const int escape_percent = pick(0, 3) * 10;
        for (std::string& line : lines) line = styled(line, escape_percent);
        const bool icase = pick(0, 1) == 1;
        const std::size_t scan_bytes = scan_sizes[seed % 4];
        SCOPED_TRACE(testing::Message() << "seed " << seed << " needle [" << needle << "] icase " << icase
                                        << " scan buffer " << scan_bytes);
        const bool hit = scan_stops_as_the_obvious_search(lines, needle, icase, scan_bytes, shown);
        ++*(hit ? &hits : &misses);
    }
    EXPECT_GT(hits, 50);
    EXPECT_GT(misses, 30);
}

}  // namespace

// F and S in the pager's lines of any length, against the obvious search:
// the scan, record by record or over large reads, stops behind the first
// line that holds the text wherever in the line it stands (across the part
// that STRING holds and the pieces after it), or reaches the end.
#include <algorithm>
#include <string>
#include <vector>

#include "line_search_fixture.h"

namespace {

class LongLineSearch : public qxtest::LineSearchTest {};

TEST_F(LongLineSearch, StopsBehindTheFirstLineHoldingTheTextAsTheObviousSearchFindsIt) {
    const std::size_t scan_sizes[] = {0, vyk::SCAN_BUFF_MIN, 5003, vyk::SCAN_BUFF_SIZE};
    int hits = 0, misses = 0;
    for (unsigned seed = 1; seed <= 120; ++seed) {
        qxtest::LineDice dice(seed);
        const auto pick = [&](int lo, int hi) { return dice.pick(lo, hi); };
        const std::string needle = dice.needle(12);
        std::vector<std::string> lines = dice.lines(6, 3, 20000);
        // The text where the part STRING holds ends, at a piece's edge, or anywhere.
        for (int n = pick(0, 2); n > 0; --n) {
            std::string& line = lines[static_cast<std::size_t>(pick(0, static_cast<int>(lines.size()) - 1))];
            if (line.size() < needle.size()) continue;
            const int room = static_cast<int>(line.size() - needle.size());
            const int at = pick(0, 2) == 0 ? std::clamp(pick(980, 1000) - pick(0, 12), 0, room) : pick(0, room);
            line.replace(static_cast<std::size_t>(at), needle.size(), needle);
        }
        const bool icase = pick(0, 1) == 1;
        const std::size_t scan_bytes = scan_sizes[seed % 4];
        SCOPED_TRACE(testing::Message() << "seed " << seed << " needle [" << needle << "] icase " << icase
                                        << " scan buffer " << scan_bytes);
        const bool hit =
            scan_stops_as_the_obvious_search(lines, needle, icase, scan_bytes, [](const std::string& l) { return l; });
        ++*(hit ? &hits : &misses);
    }
    EXPECT_GT(hits, 20);
    EXPECT_GT(misses, 10);
}

}  // namespace

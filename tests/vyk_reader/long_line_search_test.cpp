// F and S in the pager's lines of any length, against the obvious search:
// the scan, record by record or over large reads, stops behind the first
// line that holds the text wherever in the line it stands (across the part
// that STRING holds and the pieces after it), or reaches the end.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "naive_search.h"
#include "reader_fixture.h"
#include "vyk/scan/scan.h"
#include "vyk/search.h"

namespace {

using qxtest::ReaderTest;

class LongLineSearch : public ReaderTest {
protected:
    void SetUp() override {
        ReaderTest::SetUp();
        vyk::SCAN_BUFF_PTR.reset(new unsigned char[vyk::SCAN_BUFF_SIZE]);
        vyk::TEXT_KIND = vyk::linux_text(8);
    }
    void TearDown() override {
        vyk::SCAN_BUFF_PTR.reset();
        vyk::SCAN_BUFF_USED = vyk::SCAN_BUFF_SIZE;
        vyk::IGNORE_CASE = 0;
        vyk::SEARCH_FLAG = 0;
        ReaderTest::TearDown();
    }
};

TEST_F(LongLineSearch, StopsBehindTheFirstLineHoldingTheTextAsTheObviousSearchFindsIt) {
    const std::size_t scan_sizes[] = {0, vyk::SCAN_BUFF_MIN, 5003, vyk::SCAN_BUFF_SIZE};
    int hits = 0, misses = 0;
    for (unsigned seed = 1; seed <= 120; ++seed) {
        std::mt19937 rng(seed);
        const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        static const char letters[] = "abcxyzABCXYZ ";
        std::string needle;
        for (int n = pick(1, 12); n > 0; --n) needle += "abcxyzABC"[pick(0, 8)];
        std::vector<std::string> lines;
        for (int n = pick(1, 6); n > 0; --n) {
            const int len = pick(0, 2) ? pick(0, 100) : pick(900, 20000);
            std::string line;
            for (int i = 0; i < len; ++i) line += letters[pick(0, 12)];
            lines.push_back(line);
        }
        // The text where the part STRING holds ends, at a piece's edge, or anywhere.
        for (int n = pick(0, 2); n > 0; --n) {
            std::string& line = lines[static_cast<std::size_t>(pick(0, static_cast<int>(lines.size()) - 1))];
            if (line.size() < needle.size()) continue;
            const int room = static_cast<int>(line.size() - needle.size());
            const int at = pick(0, 2) == 0 ? std::clamp(pick(980, 1000) - pick(0, 12), 0, room) : pick(0, room);
            line.replace(static_cast<std::size_t>(at), needle.size(), needle);
        }
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        const bool icase = pick(0, 1) == 1;
        std::int64_t expected = -1;
        std::int64_t end = 0;
        for (const std::string& line : lines) {
            end += static_cast<std::int64_t>(line.size()) + 1;
            if (qxtest::naive_search(needle, line, icase) >= 0) {
                expected = end;
                break;
            }
        }
        const std::size_t scan_bytes = scan_sizes[seed % 4];
        SCOPED_TRACE(testing::Message() << "seed " << seed << " needle [" << needle << "] icase " << icase
                                        << " scan buffer " << scan_bytes);
        open_text(text);
        vyk::SCAN_BUFF_USED = scan_bytes;
        vyk::IGNORE_CASE = icase;
        const auto* pat = reinterpret_cast<const unsigned char*>(needle.data());
        const int plen = static_cast<int>(needle.size());
        vyk::SEARCH_SETUP(pat, plen, icase);
        vyk::SEARCH_FLAG = 1;
        const bool hit = vyk::scan_forward(pat, plen);
        vyk::SEARCH_FLAG = 0;
        EXPECT_EQ(hit, expected >= 0);
        EXPECT_EQ(offset(), hit ? expected : static_cast<std::int64_t>(text.size()));
        ++*(hit ? &hits : &misses);
        dos::CLOSE(vyk::FH);
        vyk::FH = -1;
    }
    EXPECT_GT(hits, 20);
    EXPECT_GT(misses, 10);
}

}  // namespace

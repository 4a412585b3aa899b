// F and S in the pager's lines, checked against the obvious search of each
// line: the scan, record by record or over large reads, stops behind the
// first line that holds the text, or reaches the end.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "naive_search.h"
#include "reader_fixture.h"
#include "vyk/scan/scan.h"
#include "vyk/search.h"

namespace qxtest {

// Seeded random needles and lines of the letters they are made of.
class LineDice {
public:
    explicit LineDice(unsigned seed) : rng_(seed) {}
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    std::string needle(int longest) {
        std::string n;
        for (int k = pick(1, longest); k > 0; --k) n += "abcxyzABC"[pick(0, 8)];
        return n;
    }
    // Up to `most` lines of up to 100 characters, one in `long_one_in` of
    // 900 to `longest`.
    std::vector<std::string> lines(int most, int long_one_in, int longest) {
        static const char letters[] = "abcxyzABCXYZ ";
        std::vector<std::string> out;
        for (int n = pick(1, most); n > 0; --n) {
            const int len = pick(0, long_one_in - 1) ? pick(0, 100) : pick(900, longest);
            std::string line;
            for (int i = 0; i < len; ++i) line += letters[pick(0, 12)];
            out.push_back(line);
        }
        return out;
    }

private:
    std::mt19937 rng_;
};

class LineSearchTest : public ReaderTest {
protected:
    void SetUp() override {
        ReaderTest::SetUp();
        vyk::SCAN_BUFF_PTR.reset(new unsigned char[vyk::SCAN_BUFF_SIZE]);
        vyk::TEXT_KIND = vyk::linux_text(8);
        // No console to look at for keys, however long a busy machine makes a scan.
        vyk::SCAN_KEY_LOOK_MS = 1 << 30;
    }
    void TearDown() override {
        vyk::SCAN_KEY_LOOK_MS = 10;
        vyk::SCAN_BUFF_PTR.reset();
        vyk::SCAN_BUFF_USED = vyk::SCAN_BUFF_SIZE;
        vyk::IGNORE_CASE = 0;
        vyk::SEARCH_FLAG = 0;
        ReaderTest::TearDown();
    }

    // Scans the lines, each ended by a line feed, for the needle with a scan
    // buffer of scan_bytes (0: record by record) and checks where it stops
    // against the obvious search of each line as `shown` gives it; returns
    // whether it found the text.
    bool scan_stops_as_the_obvious_search(const std::vector<std::string>& lines, const std::string& needle, bool icase,
                                          std::size_t scan_bytes,
                                          const std::function<std::string(const std::string&)>& shown) {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        std::int64_t expected = -1;
        std::int64_t end = 0;
        for (const std::string& line : lines) {
            end += static_cast<std::int64_t>(line.size()) + 1;
            if (naive_search(needle, shown(line), icase) >= 0) {
                expected = end;
                break;
            }
        }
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
        dos::CLOSE(vyk::FH);
        vyk::FH = -1;
        return hit;
    }
};

}  // namespace qxtest

// The matcher: the cases that matter, then agreement with a naive search.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "naive_search.h"
#include "vyk/search.h"

namespace {

int find(const std::string& pat, const std::string& text, int icase) {
    const auto* p = reinterpret_cast<const unsigned char*>(pat.data());
    vyk::SEARCH_SETUP(p, static_cast<int>(pat.size()), icase);
    return vyk::SEARCH(p, static_cast<int>(pat.size()), reinterpret_cast<const unsigned char*>(text.data()),
                       static_cast<int>(text.size()));
}

struct MatchCase {
    const char* what;
    std::string pat, text;
    int icase, expected;
};

class MatchTable : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchTable, FindsTheLeftmostOccurrence) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(find(c.pat, c.text, c.icase), c.expected);
}

const std::string run49(49, 'q');

INSTANTIATE_TEST_SUITE_P(
    Search, MatchTable,
    ::testing::Values(MatchCase{"text_shorter_than_pattern", "abcd", "abc", 0, -1},
                      MatchCase{"text_equal_to_pattern", "abc", "abc", 0, 0},
                      MatchCase{"match_at_the_very_end", "end", "the very end", 0, 9},
                      MatchCase{"exact_needs_the_case", "Word", "a word", 0, -1},
                      MatchCase{"folded_lower_finds_upper", "word", "A WORD", 1, 2},
                      MatchCase{"folded_upper_finds_lower", "WORD", "a word", 1, 2},
                      MatchCase{"accented_letters_match_only_themselves", "\xe9t\xe9", "\xc9T\xc9 \xe9T\xe9", 1, 4},
                      MatchCase{"run_of_49_found_in_a_run", run49, "x" + run49 + "q", 0, 1},
                      MatchCase{"run_of_49_not_in_a_shorter_run", run49, std::string(48, 'q') + "x" + run49.substr(1), 0, -1},
                      MatchCase{"last_letter_also_earlier", "abcab", "abcaxabcab", 0, 5},
                      MatchCase{"one_letter_pattern", "z", "aaaaz", 0, 4},
                      MatchCase{"leftmost_of_two", "ab", "xxabxxab", 0, 2},
                      MatchCase{"empty_pattern_matches_at_once", "", "anything", 0, 0},
                      MatchCase{"bytes_above_127_exact", "\xff\x80", "a\xff\x80", 0, 1}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Search, ALastLetterSeenEarlierGetsThatShift) {
    // "aba": skip for 'a' is 2 (its position 0), for 'b' 1; a text of only
    // 'a's must then be walked two at a time and still find nothing.
    EXPECT_EQ(find("aba", std::string(1000, 'a'), 0), -1);
    EXPECT_EQ(find("aba", std::string(999, 'a') + "ba", 0), 998);
}

TEST(Search, AgreesWithANaiveSearchOnRandomTexts) {
    std::mt19937 rng(20240611);
    const std::string alphabet = "abAB \xe9\xc9";
    std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()) - 1);
    for (int round = 0; round < 20000; ++round) {
        std::string pat, text;
        const int plen = std::uniform_int_distribution<int>(1, 8)(rng);
        const int slen = std::uniform_int_distribution<int>(0, 60)(rng);
        for (int i = 0; i < plen; ++i) pat += alphabet[static_cast<std::size_t>(pick(rng))];
        for (int i = 0; i < slen; ++i) text += alphabet[static_cast<std::size_t>(pick(rng))];
        const int icase = round & 1;
        ASSERT_EQ(find(pat, text, icase), qxtest::naive_search(pat, text, icase))
            << "pattern '" << pat << "' text '" << text << "' icase " << icase;
    }
}

}  // namespace

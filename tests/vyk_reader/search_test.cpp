// The matchers, the record matcher and the fast scan's: the cases that
// matter, then agreement with a naive search. Every case runs through both.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "naive_search.h"
#include "vyk/scan/matcher.h"
#include "vyk/search.h"

namespace {

// SEARCH's answer, once the scan's matcher, on each instruction set it is
// built for that the processor has, was seen to give the same.
int find(const std::string& pat, const std::string& text, int icase) {
    const auto* p = reinterpret_cast<const unsigned char*>(pat.data());
    const auto* t = reinterpret_cast<const unsigned char*>(text.data());
    vyk::SEARCH_SETUP(p, static_cast<int>(pat.size()), icase);
    const int got = vyk::SEARCH(p, static_cast<int>(pat.size()), t, static_cast<int>(text.size()));
    for (const auto isa : {vyk::ScanIsa::avx512, vyk::ScanIsa::avx2, vyk::ScanIsa::base}) {
        vyk::SCAN_ISA_LIMIT = isa;
        EXPECT_EQ(vyk::ScanMatcher(p, static_cast<int>(pat.size()), icase != 0).find(t, text.size()), got)
            << "pattern '" << pat << "' text '" << text << "' icase " << icase << " vectors " << static_cast<int>(isa);
    }
    vyk::SCAN_ISA_LIMIT = vyk::ScanIsa::avx512;
    return got;
}

struct MatchCase {
    const char* what;
    std::string pat, text;
    int icase, expected;
};

// A case shows in test output by its name alone.
void PrintTo(const MatchCase& c, std::ostream* out) { *out << c.what; }

class MatchTable : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchTable, FindsTheLeftmostOccurrence) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(find(c.pat, c.text, c.icase), c.expected);
}

const std::string run49(49, 'q');

// The longest texts the prompt gives in UTF-8: 49 characters of two bytes
// (Cyrillic, 98) and of four (196); each also with its last letter changed.
std::string repeated_to_49(const std::string& letters, int letter_bytes) {
    std::string s;
    while (s.size() < static_cast<std::size_t>(49 * letter_bytes)) s += letters;
    return s.substr(0, static_cast<std::size_t>(49 * letter_bytes));
}
const std::string cyrillic49 = repeated_to_49("\u0430\u0431\u0432\u0433\u0434\u0435\u0436", 2);
const std::string cyrillic49_last_changed = cyrillic49.substr(0, 96) + "\u044f";
const std::string wide49 = repeated_to_49("\U0001F600\U0001F601\U0001F602", 4);
const std::string wide49_last_changed = wide49.substr(0, 192) + "\U0001F64F";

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
                      MatchCase{"cyrillic_49_found", cyrillic49, "x " + cyrillic49 + " y", 0, 2},
                      MatchCase{"cyrillic_49_last_letter_differs", cyrillic49_last_changed, "x " + cyrillic49 + " y", 0, -1},
                      MatchCase{"cyrillic_49_last_letter_differs_folded", cyrillic49_last_changed, "x " + cyrillic49, 1, -1},
                      MatchCase{"four_byte_49_found", wide49, "x " + wide49 + " y", 0, 2},
                      MatchCase{"four_byte_49_last_letter_differs", wide49_last_changed, "x " + wide49 + " y", 0, -1},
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

// Flips the case of every other ASCII letter, so a folded search must
// still find the text and an exact one must not.
std::string mixed_case(std::string s) {
    for (std::size_t i = 0; i < s.size(); i += 2) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 'a' && c <= 'z') s[i] = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

TEST(Search, FindsAPatternPlantedAtEveryStartAcrossVectorWidths) {
    // Lengths 1 and 49 are the field's extremes, 15 to 17 straddle one
    // vector; texts run over several rounds of the widest vectors (128
    // starts) and end in a partial one.
    // Ahead of the match stands a decoy whose first and last bytes agree.
    for (const int plen : {1, 2, 3, 15, 16, 17, 31, 49}) {
        std::string pat;
        for (int k = 0; k < plen; ++k) pat += static_cast<char>(k % 3 == 1 ? '\xe9' : 'a' + k % 26);
        std::string decoy = pat;
        if (plen > 2) decoy[static_cast<std::size_t>(plen / 2)] = 'Z';
        for (int slen = plen; slen <= plen + 300; slen += slen < plen + 50 ? 1 : 7) {
            for (int at = 0; at + plen <= slen; ++at) {
                std::string text(static_cast<std::size_t>(slen), '.');
                if (plen > 2 && at >= plen) text.replace(0, static_cast<std::size_t>(plen), decoy);
                for (const int icase : {0, 1}) {
                    std::string planted = text;
                    planted.replace(static_cast<std::size_t>(at), static_cast<std::size_t>(plen),
                                    icase ? mixed_case(pat) : pat);
                    ASSERT_EQ(find(pat, planted, icase), at) << "plen " << plen << " slen " << slen << " icase " << icase;
                    if (icase) {
                        ASSERT_EQ(find(pat, planted, 0), qxtest::naive_search(pat, planted, false));
                    }
                }
            }
        }
    }
}

TEST(Search, AgreesWithANaiveSearchOnLongTextsWithNearMisses) {
    // Patterns cut from the text, their case mixed and now and then one byte
    // changed, so matches, near misses and repeats all occur; the bytes next
    // to the letters must not fold. Texts run over several vector rounds.
    std::mt19937 rng(7193);
    const std::string alphabet = "abcAB@[`{ \x80\xe9\xc9\xff";
    std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()) - 1);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const int slen = std::uniform_int_distribution<int>(1, 400)(rng);
        for (int i = 0; i < slen; ++i) text += alphabet[static_cast<std::size_t>(pick(rng))];
        const int plen = std::uniform_int_distribution<int>(1, std::min(49, slen))(rng);
        const int from = std::uniform_int_distribution<int>(0, slen - plen)(rng);
        std::string pat = text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(plen));
        if (rng() % 2) pat = mixed_case(pat);
        if (rng() % 3 == 0) pat[rng() % pat.size()] = alphabet[static_cast<std::size_t>(pick(rng))];
        const int icase = round & 1;
        ASSERT_EQ(find(pat, text, icase), qxtest::naive_search(pat, text, icase))
            << "pattern '" << pat << "' text '" << text << "' icase " << icase;
    }
}

}  // namespace

// What the matcher's forms work from: the text, folded, and the two of its
// positions that the vector filter tests.
#pragma once

namespace vyk::scan {

struct MatchPlan {
    // The longest text the prompt gives: 49 characters, each up to four
    // bytes in UTF-8.
    static constexpr int CAPACITY = 49 * 4;
    unsigned char pat[CAPACITY];  // A-Z folded to a-z when icase
    int plen;
    bool icase;
    // The two tested positions of the text and, for each, the byte there and
    // the one other byte that folds onto it (or the same byte again); the
    // two differ in bit 5 alone, so one OR and one compare take both.
    int at1, at2;
    unsigned char a1, b1, a2, b2;
};

}  // namespace vyk::scan

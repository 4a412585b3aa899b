// The fast scan in text whose escapes and overstrikes style it: the search
// text as shown may stand across an escape, where the raw bytes never hold
// it. Such lines are few to judge: only those holding an escape or a
// backspace and the search text's rarest byte, whose shown text is then
// matched; a line the bytes at hand do not hold whole is left to the record
// reads, as a possible match.
#pragma once

#include <bitset>
#include <cstdint>

#include "vyk/scan/matcher.h"

namespace vyk {

class StyledLineFinder {
public:
    StyledLineFinder(const unsigned char* pat, int plen, bool icase, unsigned char line_end, bool utf8);

    // In text, which holds the file's bytes [base, data_end): the offset at
    // or after `from` where the record reads must judge a styled line, for
    // the first line holding the rarest byte in [from, to) that may show
    // the search text; -1 for none. at_end: the file ends at data_end.
    // Safe to call from several threads at once.
    std::int64_t find(const unsigned char* text, std::int64_t base, std::int64_t from, std::int64_t to,
                      std::int64_t data_end, bool at_end) const;

private:
    struct NextByte;
    struct StyledBytes;
    // The first place from `from` on (a line's start) where a line may show
    // the text across its styling: an overstrike, a tab where the text is
    // spaced, or a run of escapes that shows something or joins two bytes
    // the text holds side by side.
    const unsigned char* next_suspect(const unsigned char* from, const unsigned char* data, StyledBytes& bytes) const;
    // The first byte of [p, end) that is one of the keys.
    const unsigned char* next_key(const unsigned char* p, const unsigned char* end) const;
    // Whether the escapes from esc on in a line without overstrikes may
    // stand inside a match, judged by the bytes beside each run of them.
    bool escapes_may_join(const unsigned char* line, const unsigned char* esc, const unsigned char* line_stop) const;
    bool may_show(const unsigned char* line, std::size_t n) const;

    ScanMatcher matcher_;
    int plen_;
    unsigned char keys_[2] = {0, 0};
    int key_count_ = 0;  // 0: every styled line is judged
    unsigned char line_end_;
    bool utf8_;
    bool escapes_end_lines_;
    bool spaced_;  // the text holds a space, which a tab's spaces may give
    std::bitset<256 * 256> pairs_;  // byte pairs the text holds side by side
};

}  // namespace vyk

// What the searches match in a record: where escapes and overstrikes style
// the text, the text as shown (a word across a colour change is one word),
// else the record's own bytes.
#pragma once

#include <cstddef>
#include <vector>

namespace vyk {

class TextPattern;
// While set, the searches match this expression in place of the search
// text; the scan then looks for the text it requires first.
extern const TextPattern* SEARCH_PATTERN;

struct SearchedText {
    const unsigned char* data;
    std::size_t size;
};

// The record s[0, n) as the searches see it; the shown text lives until the
// next call.
SearchedText searched_text(const unsigned char* s, std::size_t n);

// How many bytes at the end of a piece s[0, n) of a long line the next piece
// must start with, so that a text of overlap + 1 characters across the cut is
// found: the last `overlap` characters shown, and an escape or an overstrike
// the cut may have broken off.
std::size_t piece_tail_kept(const unsigned char* s, std::size_t n, std::size_t overlap);

// Whether the record s[0, n) holds the search text as the find command set
// it up (SEARCH_SETUP's tables, or the folded UTF-8 text).
bool record_holds_search(const unsigned char* s, std::size_t n);

// Where the search text stands in text[0, n), each match's [begin, end),
// left to right, none overlapping.
struct TextSpan {
    std::size_t begin, end;
};
void search_matches(const unsigned char* text, std::size_t n, std::vector<TextSpan>& out);

}  // namespace vyk

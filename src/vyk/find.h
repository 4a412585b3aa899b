// The viewer's forward search: F (any case), S (exact case), A (again).
#pragma once

#include <cstdint>

#include "vyk/state.h"

namespace vyk {

// Acts on the key in CHARCODE that called it: prompts for a text (F, S, or A
// with no text yet), scans forward from the reader and centres the hit, or
// says "Not found." and puts the reader back exactly.
void FIND_TEXT();

// The pager's search, as less's: / and backslash ask for a text (an empty
// one takes the last again), n and N take the last text again in its own
// direction or the other. The count-th line that holds it comes to the
// window's top: forwards from the top line (again, from the line after it),
// backwards from the line before it. Case as the pager's settings say.
// `given`: forwards for the text already in SEARCH_ARG, as the command line's
// +/TEXT asks.
enum class PagerSearch { forward, backward, again, again_reversed, given };
void PAGER_FIND(PagerSearch how, std::int64_t count);

// How the pager's search tells a line that holds the text: the plain text
// here, through the fast scan; a matcher of patterns takes its place by
// giving the same three.
struct PagerMatcher {
    // Ready for SEARCH_ARG with IGNORE_CASE.
    void (*prepare)();
    // From the reader on: true with the reader just past the first record
    // that holds the text; false at the end of the file.
    bool (*scan_forward)();
    // Reads the record at the reader: 1 when it holds the text, 0 when not,
    // -1 at the end of the file.
    int (*next_record_holds)();
    // From a record's start: back over the records before it that surely
    // hold no match, to just behind the last that may. Null: none is passed.
    void (*pass_back)();
    // What the status row should say of how the last text was taken, once
    // (the expression searched as plain text); null for nothing. Null: never.
    const char* (*notice)();
};
extern PagerMatcher PAGER_MATCHER;

}  // namespace vyk

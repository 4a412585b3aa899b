/*
 * Puts expression search in front of a plain text matcher. prepare() comes first: it sets up the
 * plain search, then, if the typed text has expression syntax and compiles, sets SEARCH_PATTERN.
 * The scans and back() choose their way by that pointer, and the scans look for the expression's
 * required literal.
 */
#include "vyk/pattern/pattern_search.h"

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "vyk/pattern/lines_behind.h"
#include "vyk/pattern/pcre2_library.h"
#include "vyk/pattern/text_pattern.h"
#include "vyk/scan/scan.h"
#include "vyk/search.h"
#include "vyk/shown_search.h"
#include "vyk/state.h"
#include "vyk/utf8_text.h"

namespace vyk {

namespace {

PagerMatcher plain{};
std::unique_ptr<TextPattern> expression;
// Said once a run: that expressions are searched as text.
bool unavailable_told = false;
const char* pending_notice = nullptr;

// Both helpers use expression without a null test, so they are for use only once prepare() has set
// it.
const unsigned char* literal_bytes() { return reinterpret_cast<const unsigned char*>(expression->literal().data()); }
int literal_length() { return static_cast<int>(expression->literal().size()); }

void prepare() {
    plain.prepare();
    const char* typed = SEARCH_ARG.data();
    if (!has_expression_syntax(typed)) return;
    if (!pcre2_calls()) {
        if (!unavailable_told) pending_notice = "Regular expressions unavailable: searched as text.  <Press a key>";
        unavailable_told = true;
        return;
    }
    // A pattern compiled with PCRE2_UTF must itself be valid UTF-8, so the typed text is converted
    // first.
    const std::string expr = TEXT_IS_UTF8 ? cp437_to_utf8(typed) : std::string(typed);
    auto compiled = TextPattern::compile(expr, IGNORE_CASE != 0, TEXT_IS_UTF8 != 0);
    // Text that is no valid expression, such as "a(b", stays with the plain search prepared above.
    if (!compiled) return;
    expression = std::move(compiled);
    // The literal has no letter the scan's A-Z folding would miss.
    FOLD_SEARCH = 0;
    SEARCH_SETUP(literal_bytes(), literal_length(), IGNORE_CASE);
    SEARCH_PATTERN = expression.get();
}

bool forward() {
    if (!SEARCH_PATTERN) return plain.scan_forward();
    return scan_forward(literal_bytes(), literal_length());
}

int in_next_record() {
    if (!SEARCH_PATTERN) return plain.next_record_holds();
    return next_record_holds(literal_bytes(), literal_length());
}

// Hands the notice out once: the exchange leaves null for the next call.
const char* notice() { return std::exchange(pending_notice, nullptr); }

void back() {
    if (SEARCH_PATTERN) pass_lines_behind(*expression);
}

}  // namespace

PagerMatcher pattern_matcher(const PagerMatcher& plain_text) {
    plain = plain_text;
    return {prepare, forward, in_next_record, back, notice};
}

}  // namespace vyk

#include "vyk/shown_search.h"

#include <algorithm>
#include <cstring>

#include "vyk/ansi/line_pieces.h"
#include "vyk/ansi/shown_text.h"
#include "vyk/pattern/text_pattern.h"
#include "vyk/search.h"
#include "vyk/state.h"
#include "vyk/utf8_text.h"

namespace vyk {

const TextPattern* SEARCH_PATTERN = nullptr;

namespace {

const unsigned char* search_text() {
    return reinterpret_cast<const unsigned char*>(TEXT_IS_UTF8 ? UTF8_SEARCH_TEXT.data() : SEARCH_ARG.data());
}
int search_length() {
    return TEXT_IS_UTF8 ? static_cast<int>(UTF8_SEARCH_TEXT.size()) : static_cast<int>(std::strlen(SEARCH_ARG.data()));
}

bool holds(const unsigned char* s, std::size_t n) {
    if (SEARCH_PATTERN) return SEARCH_PATTERN->holds(s, n, true, true);
    if (TEXT_IS_UTF8 && FOLD_SEARCH) return holds_folded(s, n, UTF8_SEARCH_TEXT);
    return SEARCH(search_text(), search_length(), s, static_cast<int>(n)) != -1;
}

// Where the first match in text[from, n) ends (0 for none), by the shortest
// stretch that holds it: folding may change a text's length, so a folded
// match has no fixed one.
std::size_t first_match_end(const unsigned char* text, std::size_t from, std::size_t n) {
    for (std::size_t end = from + 1; end <= n; ++end)
        if (holds(text + from, end - from)) return end;
    return 0;
}

void pattern_matches(const unsigned char* text, std::size_t n, std::vector<TextSpan>& out) {
    PatternMatch m;
    for (std::size_t from = 0; from <= n && SEARCH_PATTERN->find(text, n, from, true, true, &m); ) {
        if (m.end > m.begin) out.push_back({m.begin, m.end});
        // An empty match shows nothing; the next is looked for a character on.
        from = std::max(m.end, m.begin + 1);
    }
}

}  // namespace

SearchedText searched_text(const unsigned char* s, std::size_t n) {
    if (!TEXT_KIND.escapes_style || !ansi::has_styling(s, n)) return {s, n};
    static ansi::ShownText shown;
    ansi::read_shown_text(s, n, TEXT_IS_UTF8 ? ansi::Encoding::utf8 : ansi::Encoding::cp437, shown);
    return {reinterpret_cast<const unsigned char*>(shown.text.data()), shown.text.size()};
}

std::size_t piece_tail_kept(const unsigned char* s, std::size_t n, std::size_t overlap) {
    if (!TEXT_KIND.escapes_style || !ansi::has_styling(s, n)) return std::min(overlap, n);
    static ansi::ShownText shown;
    ansi::read_shown_text(s, n, TEXT_IS_UTF8 ? ansi::Encoding::utf8 : ansi::Encoding::cp437, shown);
    const std::size_t chars = shown.text.size();
    std::size_t from = overlap == 0 ? n : overlap >= chars ? 0 : shown.source_of(chars - overlap);
    // An escape the cut broke off shows as text here, but not once whole.
    const auto* esc = static_cast<const unsigned char*>(memrchr(s, ansi::ESC, n));
    if (esc != nullptr && n - static_cast<std::size_t>(esc - s) <= ansi::CSI_LIMIT)
        from = std::min(from, static_cast<std::size_t>(esc - s));
    // So may an overstrike: its first character, up to 4 bytes, and the BS.
    if (s[n - 1] == ansi::BS) from = std::min(from, n > 5 ? n - 5 : 0);
    return n - from;
}

bool record_holds_search(const unsigned char* s, std::size_t n) {
    const SearchedText t = searched_text(s, n);
    return holds(t.data, t.size);
}

void search_matches(const unsigned char* text, std::size_t n, std::vector<TextSpan>& out) {
    out.clear();
    if (SEARCH_PATTERN) return pattern_matches(text, n, out);
    const int plen = search_length();
    for (std::size_t from = 0; from < n;) {
        std::size_t begin, end;
        if (TEXT_IS_UTF8 && FOLD_SEARCH) {
            end = first_match_end(text, from, n);
            if (end == 0) return;
            // The latest start that still holds it.
            begin = end - 1;
            while (begin > from && !holds(text + begin, end - begin)) --begin;
        } else {
            const int at = SEARCH(search_text(), plen, text + from, static_cast<int>(n - from));
            if (at < 0 || plen <= 0) return;
            begin = from + static_cast<std::size_t>(at);
            end = begin + static_cast<std::size_t>(plen);
        }
        out.push_back({begin, end});
        from = end;
    }
}

}  // namespace vyk

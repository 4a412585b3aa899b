/*
 * Finds lines in a block of text that match a pattern or that only a record read can decide,
 * searching many lines in one pass. The nearest or the furthest such line is given as an offset
 * into the caller's text, -1 for none. Pattern matches and bytes that a record read treats
 * differently are sought separately, then the two results are combined. Where tabs have to count
 * as blanks, the pattern runs on a widened copy whose offsets are mapped back line by line.
 */
#include "vyk/pattern/block_lines.h"

#include <algorithm>
#include <cstring>

#include "vyk/state.h"

namespace vyk {

namespace {

constexpr unsigned char LF = '\n', CR = '\r';

// A line feed at `at` itself counts to the line it ends. With none before it the answer is `from`,
// even when that lies inside a line.
std::size_t line_start(const unsigned char* text, std::size_t from, std::size_t at) {
    const auto* lf = static_cast<const unsigned char*>(memrchr(text + from, LF, at - from));
    return lf ? static_cast<std::size_t>(lf - text) + 1 : from;
}

std::size_t line_end(const unsigned char* text, std::size_t at, std::size_t n) {
    const auto* lf = static_cast<const unsigned char*>(std::memchr(text + at, LF, n - at));
    return lf ? static_cast<std::size_t>(lf - text) : n;
}

}  // namespace

BlockLines BlockLines::for_text(const TextPattern& pattern, bool walked) {
    // A record drops its leading backspaces, a NUL may end it, and a BEL
    // or NUL shows as a blank the expression may take.
    std::string judged = "\b";
    const bool space = pattern.may_take_space();
    if (TEXT_KIND.nul_ends_line || space) judged += '\0';
    if (space) judged += '\a';
    if (!walked && TEXT_KIND.escapes_style) judged += '\x1b';
    return BlockLines(pattern, std::move(judged), !walked, space);
}

BlockLines::BlockLines(const TextPattern& pattern, std::string judged, bool lone_cr, bool widen_tabs)
    : pattern_(pattern), judged_(std::move(judged)), lone_cr_(lone_cr), widen_tabs_(widen_tabs) {}

// A tab's width depends on its column, so a copy can only begin at a line's start and is refused
// elsewhere. The method is const yet rewrites the copy, so one object cannot serve two threads at
// once.
bool BlockLines::widen(const unsigned char* text, std::size_t n, std::size_t from) const {
    if (from > 0 && text[from - 1] != LF) return false;
    widened_text_ = text;
    widened_n_ = n;
    shown_.clear();
    shown_starts_.clear();
    raw_starts_.clear();
    for (std::size_t line = from; line < n;) {
        const std::size_t end = std::min(line_end(text, line, n) + 1, n);
        shown_starts_.push_back(shown_.size());
        raw_starts_.push_back(line);
        const std::size_t shown_line = shown_.size();
        for (std::size_t k = line; k < end;) {
            const auto* tab = static_cast<const unsigned char*>(std::memchr(text + k, '\t', end - k));
            const std::size_t stop = tab ? static_cast<std::size_t>(tab - text) : end;
            shown_.insert(shown_.end(), text + k, text + stop);
            if (!tab) break;
            // If tab_spaces(2) gives 6, "ab\tc" is stored as ab, six blanks and c at column 8.
            const auto column = static_cast<std::int64_t>(shown_.size() - shown_line);
            shown_.insert(shown_.end(), static_cast<std::size_t>(TEXT_KIND.tab_spaces(column)), ' ');
            k = stop + 1;
        }
        line = end;
    }
    return true;
}

// The copy is known by address and size alone, so other text in the same buffer would pass for it.
// Only the exact start of a copied line is found; -1 makes first() widen afresh.
std::ptrdiff_t BlockLines::shown_line(const unsigned char* text, std::size_t n, std::size_t from) const {
    if (text != widened_text_ || n != widened_n_) return -1;
    const auto k = std::lower_bound(raw_starts_.begin(), raw_starts_.end(), from);
    if (k == raw_starts_.end() || *k != from) return -1;
    return static_cast<std::ptrdiff_t>(shown_starts_[static_cast<std::size_t>(k - raw_starts_.begin())]);
}

// Takes the last line that starts at or before `at`: with shown starts 0, 10 and 25, offset 12
// gives the second line.
std::size_t BlockLines::raw_line(std::size_t at) const {
    const auto k = std::upper_bound(shown_starts_.begin(), shown_starts_.end(), at) - shown_starts_.begin() - 1;
    return raw_starts_[static_cast<std::size_t>(k)];
}

bool BlockLines::line_alone_holds(const unsigned char* text, std::size_t n, std::size_t line, std::size_t from,
                                  std::size_t end) const {
    // As the record read stores it: without the CR before its line feed.
    if (end > line && end < n && text[end - 1] == CR) --end;
    PatternMatch m;
    const bool starts = line == 0 || text[line - 1] == LF;
    return pattern_.find(text + line, end - line, from - line, starts, true, &m);
}

std::ptrdiff_t BlockLines::matched_line(const unsigned char* text, std::size_t n, std::size_t p, std::size_t to,
                                        bool ends, std::size_t* end) const {
    const std::size_t from = p;
    while (p < to) {
        PatternMatch m;
        const int r = pattern_.find_in_block(text, n, p, to, ends, &m);
        if (r == 0) return -1;
        if (r < 0) {
            // Given up on: the record reads judge the line.
            *end = line_end(text, p, n);
            return static_cast<std::ptrdiff_t>(p);
        }
        const std::size_t first = line_start(text, from, m.begin);
        std::size_t last_end = line_end(text, m.begin, n);
        if (m.end <= last_end) {
            *end = last_end;
            return static_cast<std::ptrdiff_t>(first);
        }
        // Across a line end (\s, [^x]): each line it took is matched alone.
        for (std::size_t line = first; line < to; line = last_end + 1) {
            last_end = line_end(text, line, n);
            if (line_alone_holds(text, n, line, std::max(line, p), last_end)) {
                *end = last_end;
                return static_cast<std::ptrdiff_t>(line);
            }
            // A match that ends right after the line feed took nothing of the next line, which is
            // left to the next search.
            if (last_end + 1 >= m.end || last_end >= n) break;
        }
        // In "ab\ncd\n" a match of b\sc runs from 1 to 4; neither ab nor cd matches alone, so the
        // search goes on at 6.
        p = last_end + 1;
    }
    return -1;
}

// Each byte is sought only before the nearest hit so far, so `at` ends as the smallest offset, or
// stays `to` when there is none.
std::size_t BlockLines::first_judged(const unsigned char* text, std::size_t from, std::size_t to) const {
    std::size_t at = to;
    for (const char c : judged_) {
        const auto* p = static_cast<const unsigned char*>(std::memchr(text + from, c, at - from));
        if (p) at = static_cast<std::size_t>(p - text);
    }
    if (!lone_cr_) return at;
    for (std::size_t k = from; k < at;) {
        const auto* p = static_cast<const unsigned char*>(std::memchr(text + k, CR, at - k));
        if (!p) break;
        k = static_cast<std::size_t>(p - text);
        // A CR before a line feed belongs to the line end and is passed over.
        if (text[k + 1] != LF) return k;
        ++k;
    }
    return at;
}

// Works from the end: each hit raises the lower bound for the next search, and -1 means none. A CR
// in the last place counts as lone, as the byte after it lies outside the range.
std::ptrdiff_t BlockLines::last_judged(const unsigned char* text, std::size_t from, std::size_t to) const {
    std::ptrdiff_t at = -1;
    const auto low = [&] { return std::max(from, static_cast<std::size_t>(at + 1)); };
    for (const char c : judged_) {
        const auto* p = static_cast<const unsigned char*>(memrchr(text + low(), c, to - low()));
        if (p) at = p - text;
    }
    if (!lone_cr_) return at;
    for (std::size_t k = to; k > low();) {
        const auto* p = static_cast<const unsigned char*>(memrchr(text + low(), CR, k - low()));
        if (!p) break;
        k = static_cast<std::size_t>(p - text);
        if (k + 1 >= to || text[k + 1] != LF) return static_cast<std::ptrdiff_t>(k);
    }
    return at;
}

std::ptrdiff_t BlockLines::first(const unsigned char* text, std::size_t n, std::size_t from, std::size_t to,
                                 bool ends) const {
    std::size_t end = to;
    std::ptrdiff_t matched;
    if (widen_tabs_ && std::memchr(text + from, '\t', std::min(to, n) - from) != nullptr) {
        // A window of a long line is left to the record reads.
        if (!ends || to != n) return static_cast<std::ptrdiff_t>(from);
        std::ptrdiff_t at = shown_line(text, n, from);
        if (at < 0) {
            if (!widen(text, n, from)) return static_cast<std::ptrdiff_t>(from);
            at = 0;
        }
        std::size_t shown_end = 0;
        matched = matched_line(shown_.data(), shown_.size(), static_cast<std::size_t>(at), shown_.size(), true,
                               &shown_end);
        if (matched >= 0) {
            matched = static_cast<std::ptrdiff_t>(raw_line(static_cast<std::size_t>(matched)));
            // shown_end counts in the copy, so the line's end is looked up again in the raw text.
            end = line_end(text, static_cast<std::size_t>(matched), n);
        }
    } else {
        matched = matched_line(text, n, from, to, ends, &end);
    }
    // After a match only bytes up to its line's end matter, as later ones cannot give an earlier
    // line. With a match in the line from 40 to 52, a judged byte at 13 in the line from 10 gives
    // 10, while one at 45 gives 40 again.
    const std::size_t judged = first_judged(text, from, matched < 0 ? std::min(to, n) : std::min(end, n));
    if (judged < (matched < 0 ? std::min(to, n) : end)) {
        const std::size_t line = line_start(text, from, judged);
        if (matched < 0 || static_cast<std::ptrdiff_t>(line) < matched) return static_cast<std::ptrdiff_t>(line);
    }
    return matched;
}

std::ptrdiff_t BlockLines::last(const unsigned char* text, std::size_t n, std::size_t from) const {
    const std::ptrdiff_t judged = last_judged(text, from, n);
    std::ptrdiff_t best = judged < 0 ? -1 : static_cast<std::ptrdiff_t>(line_start(text, from, static_cast<std::size_t>(judged)));
    const bool widened = widen_tabs_ && std::memchr(text + from, '\t', n - from) != nullptr && widen(text, n, from);
    // shown_ and the line starts are still read below, so forget() has to leave their contents
    // alone.
    forget();
    const unsigned char* lines = widened ? shown_.data() : text;
    const std::size_t size = widened ? shown_.size() : n;
    // Walks the matches forwards to the end of the text, and best, which begins at the last judged
    // byte's line, keeps the furthest.
    for (std::size_t p = widened ? 0 : from; p < size;) {
        std::size_t end = size;
        const std::ptrdiff_t line = matched_line(lines, size, p, size, true, &end);
        if (line < 0) break;
        best = std::max(best, widened ? static_cast<std::ptrdiff_t>(raw_line(static_cast<std::size_t>(line))) : line);
        p = end + 1;
    }
    return best;
}

}  // namespace vyk

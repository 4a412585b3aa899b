#include "vyk/pattern/block_lines.h"

#include <algorithm>
#include <cstring>

#include "vyk/state.h"

namespace vyk {

namespace {

constexpr unsigned char LF = '\n', CR = '\r';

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
    // A record drops its leading backspaces, and a NUL may end it.
    std::string judged = "\b";
    const bool space = pattern.may_take_space();
    if (TEXT_KIND.nul_ends_line || (space && !walked)) judged += '\0';
    if (!walked) {
        if (space) judged += "\t\a";
        if (TEXT_KIND.escapes_style) judged += '\x1b';
    }
    return BlockLines(pattern, std::move(judged), !walked);
}

BlockLines::BlockLines(const TextPattern& pattern, std::string judged, bool lone_cr)
    : pattern_(pattern), judged_(std::move(judged)), lone_cr_(lone_cr) {}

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
            if (last_end + 1 >= m.end || last_end >= n) break;
        }
        p = last_end + 1;
    }
    return -1;
}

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
        if (text[k + 1] != LF) return k;
        ++k;
    }
    return at;
}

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
    const std::ptrdiff_t matched = matched_line(text, n, from, to, ends, &end);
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
    for (std::size_t p = from; p < n;) {
        std::size_t end = n;
        const std::ptrdiff_t line = matched_line(text, n, p, n, true, &end);
        if (line < 0) break;
        best = std::max(best, line);
        p = end + 1;
    }
    return best;
}

}  // namespace vyk

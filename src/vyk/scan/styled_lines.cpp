#include "vyk/scan/styled_lines.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "vyk/ansi/line_pieces.h"
#include "vyk/ansi/shown_seams.h"

namespace vyk {

namespace {

// The first ESC or BS from a place on, each found once and kept until it
// is passed.
struct NextStyling {
    const unsigned char* end;
    const unsigned char* esc = nullptr;
    const unsigned char* bs = nullptr;

    static const unsigned char* find(const unsigned char* from, const unsigned char* end, unsigned char b) {
        const void* at = std::memchr(from, b, static_cast<std::size_t>(end - from));
        return at ? static_cast<const unsigned char*>(at) : end;
    }
    const unsigned char* at_or_after(const unsigned char* from) {
        if (esc == nullptr || esc < from) esc = find(from, end, ansi::ESC);
        if (bs == nullptr || bs < from) bs = find(from, end, ansi::BS);
        return std::min(esc, bs);
    }
};

}  // namespace

StyledLineFinder::StyledLineFinder(const unsigned char* pat, int plen, bool icase, unsigned char line_end, bool utf8)
    : matcher_(pat, plen, icase), plen_(std::max(plen, 0)), line_end_(line_end), utf8_(utf8) {
    const auto* end = pat + std::max(plen, 0);
    spaced_ = std::find(pat, end, ' ') != end;
    int best = 1000;
    for (const unsigned char* p = pat; p < end; ++p) {
        // A cursor move's blanks show spaces no byte of the line holds.
        if (*p == ' ') continue;
        const int c = byte_commonness(*p, icase);
        if (c >= best) continue;
        best = c;
        keys_[0] = keys_[1] = *p;
        if (icase && std::isalpha(*p)) keys_[1] = static_cast<unsigned char>(*p ^ 0x20);
        key_count_ = keys_[0] == keys_[1] ? 1 : 2;
    }
}

const unsigned char* StyledLineFinder::next_key(const unsigned char* p, const unsigned char* end) const {
    const auto n = static_cast<std::size_t>(end - p);
    if (key_count_ == 0) return p < end ? p : nullptr;
    const auto* a = static_cast<const unsigned char*>(std::memchr(p, keys_[0], n));
    if (key_count_ == 1) return a;
    const auto* b = static_cast<const unsigned char*>(std::memchr(p, keys_[1], a ? static_cast<std::size_t>(a - p) : n));
    return b ? b : a;
}

bool StyledLineFinder::may_show(const unsigned char* line, std::size_t n) const {
    // The record reads widen tabs, which the shown text here does not.
    if (spaced_ && std::memchr(line, '\t', n) != nullptr) return true;
    if (plen_ == 0) return true;
    // What the line shows of its own bytes the raw search judges.
    thread_local ansi::ShownSeams seams;
    ansi::read_shown_seams(line, n, utf8_ ? ansi::Encoding::utf8 : ansi::Encoding::cp437,
                           static_cast<std::size_t>(plen_ - 1), seams);
    const auto* text = reinterpret_cast<const unsigned char*>(seams.text.data());
    std::size_t start = 0;
    for (const std::size_t end : seams.ends) {
        if (matcher_.find(text + start, end - start) >= 0) return true;
        start = end;
    }
    return false;
}

std::int64_t StyledLineFinder::find(const unsigned char* text, std::int64_t base, std::int64_t from, std::int64_t to,
                                    std::int64_t data_end, bool at_end) const {
    const unsigned char* data = text;
    const unsigned char* end = text + (data_end - base);
    const unsigned char* p = text + (from - base);
    const unsigned char* stop = text + (std::min(to, data_end) - base);
    const auto size = static_cast<std::size_t>(end - data);
    if (!ansi::has_styling(data, size)) {
        // No line these bytes hold whole is styled: only the lines cut at
        // their edges may be, and go to the record reads where a key falls.
        if (base > 0) {
            const auto* first_end = static_cast<const unsigned char*>(std::memchr(data, line_end_, size));
            const unsigned char* head_stop = first_end ? std::min(first_end, stop) : stop;
            if (p < head_stop && next_key(p, head_stop) != nullptr) return from;
        }
        if (!at_end) {
            const auto* last_end = static_cast<const unsigned char*>(memrchr(data, line_end_, size));
            const unsigned char* tail = std::max(last_end ? last_end + 1 : data, p);
            if (tail < stop && next_key(tail, stop) != nullptr) return std::max(base + (tail - data), from);
        }
        return -1;
    }
    NextStyling styling{end};
    while (p < stop) {
        const unsigned char* key = next_key(p, stop);
        if (key == nullptr) return -1;
        const auto* before = static_cast<const unsigned char*>(memrchr(data, line_end_, static_cast<std::size_t>(key - data)));
        // A line that starts before the bytes at hand: its record is read.
        if (before == nullptr && base > 0) return from;
        const unsigned char* line = before ? before + 1 : data;
        const auto* after = static_cast<const unsigned char*>(std::memchr(key, line_end_, static_cast<std::size_t>(end - key)));
        const std::int64_t start = std::max(base + (line - data), from);
        if (after == nullptr && !at_end) return start;
        const unsigned char* line_stop = after ? after : end;
        const unsigned char* styled = styling.at_or_after(line);
        if (styled >= line_stop) {
            // Where the keys are common, most lines hold one: go on from
            // the next styled line instead.
            if (after == nullptr) return -1;
            p = static_cast<const unsigned char*>(memrchr(after, line_end_, static_cast<std::size_t>(styled - after))) + 1;
            continue;
        }
        if (may_show(line, static_cast<std::size_t>(line_stop - line))) return start;
        p = line_stop + 1;
    }
    return -1;
}

}  // namespace vyk

#include "vyk/scan/styled_lines.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "vyk/ansi/line_pieces.h"
#include "vyk/ansi/shown_seams.h"
#include "vyk/ansi/shown_text.h"

namespace vyk {

// The first of a byte from a place on, found once and kept until it is
// passed.
struct StyledLineFinder::NextByte {
    unsigned char byte;
    const unsigned char* end;
    const unsigned char* at = nullptr;
    const unsigned char* looked_from = nullptr;

    const unsigned char* at_or_after(const unsigned char* from) {
        if (at == nullptr || at < from || from < looked_from) {
            const void* found = std::memchr(from, byte, static_cast<std::size_t>(end - from));
            at = found ? static_cast<const unsigned char*>(found) : end;
            looked_from = from;
        }
        return at;
    }
};

struct StyledLineFinder::StyledBytes {
    NextByte esc, bs, tab;
};

StyledLineFinder::StyledLineFinder(const unsigned char* pat, int plen, bool icase, unsigned char line_end, bool utf8)
    : matcher_(pat, plen, icase),
      plen_(std::max(plen, 0)),
      line_end_(line_end),
      utf8_(utf8),
      // No escape sequence runs past such a line end, but a string.
      escapes_end_lines_(line_end < 0x20 || line_end > 0x7E) {
    const auto* end = pat + std::max(plen, 0);
    spaced_ = std::find(pat, end, ' ') != end;
    // The byte pairs a match may hold, in either case where case is folded.
    const auto forms = [icase](unsigned char c) {
        const unsigned char other = icase && std::isalpha(c) ? static_cast<unsigned char>(c ^ 0x20) : c;
        return std::array<unsigned char, 2>{c, other};
    };
    for (const unsigned char* p = pat; p + 1 < end; ++p)
        for (const unsigned char a : forms(p[0]))
            for (const unsigned char b : forms(p[1])) pairs_.set(a * 256u + b);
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

namespace {

// Past the run of escapes at esc (an ESC), where each shows nothing; null
// where one shows glyphs or blanks, or is a string, which may end the line.
const unsigned char* past_blank_escapes(const unsigned char* esc, const unsigned char* end) {
    do {
        const ansi::Escape e = ansi::read_escape(esc, static_cast<std::size_t>(end - esc));
        if (e.length == 0 || e.kind == ansi::EscapeKind::string || ansi::forward_columns(esc, e) > 0) return nullptr;
        esc += e.length;
    } while (esc < end && *esc == ansi::ESC);
    return esc;
}

}  // namespace

bool StyledLineFinder::escapes_may_join(const unsigned char* line, const unsigned char* esc,
                                        const unsigned char* line_stop) const {
    while (esc != nullptr && esc < line_stop) {
        // A run of escapes that show nothing joins the bytes on its two
        // sides, which a match across it must hold side by side.
        const unsigned char* run = esc;
        esc = past_blank_escapes(esc, line_stop);
        if (esc == nullptr) return true;
        if (run > line && esc < line_stop && pairs_.test(run[-1] * 256u + *esc)) return true;
        esc = static_cast<const unsigned char*>(std::memchr(esc, ansi::ESC, static_cast<std::size_t>(line_stop - esc)));
    }
    return false;
}

const unsigned char* StyledLineFinder::next_suspect(const unsigned char* from, const unsigned char* data,
                                                    StyledBytes& bytes) const {
    const unsigned char* limit = std::min(bytes.esc.at_or_after(from), bytes.bs.at_or_after(from));
    if (plen_ == 0 || !escapes_end_lines_) return limit;
    limit = bytes.bs.at;
    if (spaced_) limit = std::min(limit, bytes.tab.at_or_after(from));
    const unsigned char* end = bytes.esc.end;
    for (const unsigned char* e = bytes.esc.at_or_after(from); e < limit; e = bytes.esc.at_or_after(e)) {
        const unsigned char* run = e;
        e = past_blank_escapes(e, end);
        if (e == nullptr) return run;
        const bool joins = run > data && run[-1] != line_end_ && e < end && *e != line_end_;
        if (joins && pairs_.test(run[-1] * 256u + *e)) return run;
    }
    return limit;
}

bool StyledLineFinder::may_show(const unsigned char* line, std::size_t n) const {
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
    // A line cut at the bytes' start goes to the record reads where a key
    // falls, styled or not.
    if (base > 0) {
        const auto* first_end = static_cast<const unsigned char*>(std::memchr(data, line_end_, size));
        const unsigned char* head_stop = first_end ? std::min(first_end, stop) : stop;
        if (p < head_stop && next_key(p, head_stop) != nullptr) return from;
    }
    if (!ansi::has_styling(data, size)) {
        // No line these bytes hold whole is styled: only a line cut at
        // their end may be.
        if (!at_end) {
            const auto* last_end = static_cast<const unsigned char*>(memrchr(data, line_end_, size));
            const unsigned char* tail = std::max(last_end ? last_end + 1 : data, p);
            if (tail < stop && next_key(tail, stop) != nullptr) return std::max(base + (tail - data), from);
        }
        return -1;
    }
    StyledBytes bytes{{ansi::ESC, end}, {ansi::BS, end}, {'\t', end}};
    NextByte &esc = bytes.esc, &bs = bytes.bs, &tab = bytes.tab;
    const auto styled_at = [&](const unsigned char* from) { return std::min(esc.at_or_after(from), bs.at_or_after(from)); };
    for (bool first = true; p < stop; first = false) {
        // Past the first line, go on from the next line that may show the
        // text across its styling: where the keys are common, most hold one.
        if (const unsigned char* suspect = first ? p : next_suspect(p, data, bytes); suspect > p) {
            if (const void* nl = memrchr(p, line_end_, static_cast<std::size_t>(suspect - p)))
                p = static_cast<const unsigned char*>(nl) + 1;
        }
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
        if (styled_at(line) >= line_stop) {
            if (after == nullptr) return -1;
            p = after + 1;
            continue;
        }
        // The record reads widen tabs, which the shown text here does not.
        if (spaced_ && tab.at_or_after(line) < line_stop) return start;
        const bool plain_escapes = plen_ > 0 && bs.at >= line_stop;
        if ((!plain_escapes || escapes_may_join(line, esc.at, line_stop)) &&
            may_show(line, static_cast<std::size_t>(line_stop - line)))
            return start;
        p = line_stop + 1;
    }
    return -1;
}

}  // namespace vyk

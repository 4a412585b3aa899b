/*
 * Builds the shown text from the line's pieces and, beside it, runs that tie stretches of it to
 * their source bytes. The runs are in order of `shown`, so source_of and source_end_of find theirs
 * by binary search. Escapes that move nothing add neither text nor a run, but leave a gap in the
 * source that starts a new run.
 */
#include "vyk/ansi/shown_text.h"

#include <algorithm>

namespace vyk::ansi {

namespace {

void add_run(ShownText& out, std::size_t source, const unsigned char* bytes, std::size_t n) {
    const std::size_t shown = out.text.size();
    // Joins when the source goes on where the last run's bytes end: after two bytes from 0, a
    // piece at 2 joins, one at 6 does not.
    const bool joins = !out.runs.empty() && !out.runs.back().blanks &&
                       out.runs.back().source + (shown - out.runs.back().shown) == source;
    if (!joins) out.runs.push_back({shown, source, false, 0});
    out.text.append(reinterpret_cast<const char*>(bytes), n);
}

const ShownText::Run& run_of(const ShownText& t, std::size_t at) {
    const auto it = std::upper_bound(t.runs.begin(), t.runs.end(), at,
                                     [](std::size_t a, const ShownText::Run& r) { return a < r.shown; });
    // The first run starts at 0, so with text present there is one before `it`.
    return *(it - 1);
}

}  // namespace

int forward_columns(const unsigned char* s, const Escape& e) {
    if (e.kind != EscapeKind::csi || !e.plain || e.final != 'C') return 0;
    const Params p = read_params(s + e.params_begin, e.params_end - e.params_begin);
    return std::min(count_param(p, 0), FORWARD_LIMIT);
}

std::size_t ShownText::source_of(std::size_t at) const {
    const Run& r = run_of(*this, at);
    return r.blanks ? r.source : r.source + (at - r.shown);
}

std::size_t ShownText::source_end_of(std::size_t to) const {
    // `to` is exclusive and may already belong to the next run, so the last byte inside is looked
    // up.
    const Run& r = run_of(*this, to - 1);
    // Blanks cannot be split in the source: with a 4-byte escape at 1, an end on any of its blanks
    // gives 5.
    return r.blanks ? r.source + r.escape_length : r.source + (to - r.shown);
}

void read_shown_text(const unsigned char* s, std::size_t n, Encoding encoding, ShownText& out) {
    out.text.clear();
    out.runs.clear();
    LinePieces pieces(s, n, encoding);
    for (Piece p; pieces.next(p);) {
        if (p.kind == Piece::text) {
            add_run(out, p.begin, s + p.begin, p.end - p.begin);
        } else if (p.kind == Piece::overstrike) {
            // The source is the struck character that shows, not the piece's start.
            add_run(out, p.shown_begin, s + p.shown_begin, p.shown_end - p.shown_begin);
        } else if (const int columns = forward_columns(s + p.begin, p.sequence); columns > 0) {
            out.runs.push_back({out.text.size(), p.begin, true, p.end - p.begin});
            out.text.append(static_cast<std::size_t>(columns), ' ');
        }
    }
}

}  // namespace vyk::ansi

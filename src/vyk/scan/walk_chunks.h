// The walk over 64-byte chunks, written once for every form: the file that
// builds a form gives it its classifier and plain blocks (walk_vec_blocks.h;
// walk_scalar_blocks.h and NoBlocks where there are no vectors).
#pragma once

#include <cstring>

#include "vyk/row_cursor.h"
#include "vyk/scan/walk_classes.h"
#include "vyk/utf8_text.h"

namespace vyk::walk {
namespace {

// The record reads' counting, from the positions of line ends and widening
// bytes alone: between them every byte stores one character.
class Walker {
public:
    // The walker works on its own copy of the state, so that the counts stay
    // in registers: through a reference every byte load of the text would
    // have to reread them.
    Walker(const unsigned char* text, std::int64_t base, std::int64_t to, const Rules& rules, const State& st)
        : text_(text),
          base_(base),
          rules_(rules),
          width_(greater(rules.width, 1u)),
          tab_stop_(greater(rules.tab_stop, 1)),
          record_max_(greater<std::int64_t>(rules.record_max, 1)),
          // A line with tabs or UTF-8 this long, a chunk on, stays below the row restart.
          shown_line_max_(rules.row_restart - 128),
          to_(to),
          st_(st) {}

    const State& state() const { return st_; }

    // Where a line's rows need the record reads after all, or -1.
    std::int64_t stopped_at() const { return stop_; }

    // Whether the open record, reaching to `end`, has grown too long for
    // its shown rows to be counted here.
    bool shown_line_too_long(std::int64_t end) const {
        return rules_.shown_rows && st_.shown_to > st_.record_start && end - st_.record_start > shown_line_max_;
    }

    // Ends the records up to the line end at offset e.
    void close(std::int64_t e) {
        const std::int64_t raw = e - st_.record_start;
        // A CR right before the LF line end is dropped; every other one stopped the walk.
        const bool dropped_cr = rules_.line_end == 10 && raw > 0 && text_[e - 1 - base_] == 13;
        if (rules_.shown_rows) {
            ++st_.records;
            st_.lines += shown_row(e - dropped_cr).rows;
            st_.record_start = e + 1;
            st_.extra = 0;
            return;
        }
        std::int64_t len = raw + st_.extra - dropped_cr;
        for (; len >= record_max_; len -= record_max_) count(record_max_);
        count(len);
        st_.record_start = e + 1;
        st_.extra = 0;
    }

    // The tab or backspace at offset t.
    void widen(std::int64_t t, unsigned char byte) {
        if (rules_.shown_rows) {
            put_shown(t, byte);
            return;
        }
        cut_before(t + 1);
        const std::int64_t stored = t - st_.record_start + st_.extra;
        if (byte == 8) {
            if (stored == 0) --st_.extra;  // dropped at the start of a record
            return;
        }
        const std::int64_t spaces = tab_stop_ - stored % tab_stop_;
        if (stored + spaces < record_max_) {
            st_.extra += spaces - 1;
            return;
        }
        // The spaces fill the record, which ends behind the tab.
        count(record_max_);
        st_.record_start = t + 1;
        st_.extra = 0;
    }

    // Cuts the records that fill up before offset end, where plain bytes
    // have followed the last widening byte.
    void cut_before(std::int64_t end) {
        // The last byte may be a CR that the line end after it drops.
        while (end - st_.record_start + st_.extra - 1 >= record_max_) {
            st_.record_start += record_max_ - st_.extra;
            st_.extra = 0;
            count(record_max_);
        }
    }

    // The line ends of a chunk at q that holds no widening byte.
    void close_plain(std::uint64_t ends, std::int64_t q) {
        if (!ends) return;
        const int first = __builtin_ctzll(ends);
        // The records behind the first line end are shorter than the chunk.
        const std::uint64_t rest = ends & (ends - 1);
        const bool one_line_each = !rules_.wrap || width_ >= 64;
        if (!rules_.wrap && q + first - st_.record_start + st_.extra < record_max_ && one_line_each) {
            add_short(ends, q);
            return;
        }
        close(q + first);
        if (!rest) return;
        if (one_line_each) {
            add_short(rest, q);
            return;
        }
        for (std::uint64_t e = rest; e; e &= e - 1) close(q + __builtin_ctzll(e));
    }

    // A whole chunk at q with no stop in it, when lines are not wrapped: each
    // line end closes one record of one line, as long as no record can
    // reach the record limit, which even a chunk of tabs (a tab stop's
    // characters a byte) cannot do while the open record stays this far from it; false, having
    // done nothing, when it may. No branch hangs on how many line ends there
    // are: in ordinary text that varies from chunk to chunk.
    bool unwrapped_chunk(std::uint64_t ends, std::uint64_t widening, std::int64_t q, const unsigned char* chunk) {
        const std::int64_t reach = q + 64 - st_.record_start + st_.extra + (tab_stop_ - 1) * 64 * (widening != 0);
        if (reach >= record_max_) return false;
        const int n = count_bits(ends);
        st_.records += n;
        st_.lines += n;
        // All ones when the chunk holds a line end: the open record then
        // starts behind the last one.
        const std::int64_t ended = -static_cast<std::int64_t>(ends != 0);
        const int open_from = (highest(ends | 1) + 1) & static_cast<int>(ended);
        st_.record_start = ((q + open_from) & ended) | (st_.record_start & ~ended);
        st_.extra &= ~ended;
        if (widening) widen_short(widening & ~below(open_from), q, chunk);
        return true;
    }

    // Whether plain blocks may start at q: the open record leaves room for
    // the two chunks it may still reach, and the blocks' records (shorter
    // than 192 bytes) stay below the record limit, tabs widened.
    bool open_record_short(std::int64_t q) const {
        const std::int64_t widest = tab_stop_ > 4 ? tab_stop_ : 4;
        return q - st_.record_start + st_.extra < record_max_ - widest * 128 && widest * 192 < record_max_;
    }

    // The n line ends of plain blocks that end at q; the last one stands in
    // one of the two chunks before q, before and last.
    void passed_blocks(std::int64_t n, std::int64_t q, const Masks& before, const Masks& last) {
        st_.records += n;
        st_.lines += n;
        const std::int64_t at = last.ends ? q - 64 : q - 128;
        const int open_from = highest(last.ends ? last.ends : before.ends) + 1;
        st_.record_start = at + open_from;
        st_.extra = 0;
        const unsigned char* chunk = text_ + (at - base_);
        widen_short(at == q - 64 ? last.widening & ~below(open_from) : before.widening & ~below(open_from), at, chunk);
        if (at != q - 64) widen_short(last.widening, q - 64, chunk + 64);
    }

    // Line ends and widening bytes of a chunk at q, in their order.
    void close_mixed(std::uint64_t ends, std::uint64_t widening, std::int64_t q, const unsigned char* chunk) {
        for (std::uint64_t events = ends | widening; events; events &= events - 1) {
            const int k = __builtin_ctzll(events);
            if (ends >> k & 1)
                close(q + k);
            else
                widen(q + k, chunk[k]);
            if (stop_ >= 0) return;
        }
    }

private:
    // The open record's row, its bytes up to `end` put in it; those from
    // shown_to on are plain.
    RowCursor shown_row(std::int64_t end) const {
        RowCursor row{width_, tab_stop_};
        std::int64_t from = st_.record_start;
        if (st_.shown_to >= st_.record_start) {
            row.rows = st_.rows_before + 1;
            row.column = st_.row_columns;
            from = st_.shown_to;
        }
        row.put_ones(end - from);
        return row;
    }

    // The tab, backspace or byte beyond ASCII at t, in rows cut by shown
    // columns.
    void put_shown(std::int64_t t, unsigned char byte) {
        if (t < st_.shown_to) return;  // within a character put already
        // A character the walk's end may cut, from bytes not yet at hand.
        if (byte == 8 || t - st_.record_start >= shown_line_max_ || (byte >= 0x80 && t + 4 > to_)) {
            stop_ = t;
            return;
        }
        RowCursor row = shown_row(t);
        std::int64_t next = t + 1;
        if (byte == 9) {
            row.put_tab();
        } else {
            const Utf8Char c = text_char_at(text_ + (t - base_), 4);
            row.put(c.valid ? display_columns(c.code) : 1);
            next = t + c.length;
        }
        st_.shown_to = next;
        st_.rows_before = row.rows - 1;
        st_.row_columns = row.column;
    }

    // The tabs and backspaces of the open record in a chunk at q, where the
    // record stays far below the record limit.
    void widen_short(std::uint64_t widening, std::int64_t q, const unsigned char* chunk) {
        for (; widening; widening &= widening - 1) {
            const int k = __builtin_ctzll(widening);
            const std::int64_t stored = q + k - st_.record_start + st_.extra;
            if (chunk[k] != 8)
                st_.extra += tab_stop_ - 1 - stored % tab_stop_;
            else if (stored == 0)
                --st_.extra;  // dropped at the start of a record
        }
    }

    // Line ends that each close a record of one display line.
    void add_short(std::uint64_t ends, std::int64_t q) {
        const int n = count_bits(ends);
        st_.records += n;
        st_.lines += n;
        st_.record_start = q + highest(ends) + 1;
        st_.extra = 0;
    }

    void count(std::int64_t len) {
        ++st_.records;
        const auto chars = static_cast<unsigned>(len);
        st_.lines += rules_.wrap ? greater((chars + width_ - 1) / width_, 1u) : 1;
    }

    const unsigned char* text_;
    std::int64_t base_;
    const Rules rules_;
    unsigned width_;
    int tab_stop_;
    std::int64_t record_max_;
    std::int64_t shown_line_max_;
    std::int64_t to_;
    std::int64_t stop_ = -1;
    State st_;
};

// The plain blocks of a form that passes none.
struct NoBlocks {
    explicit NoBlocks(const Classes&) {}
};

template <class Classifier, class Blocks>
std::int64_t walk_chunks(Walker& w, const Classifier& classify, const Rules& rules, const unsigned char* text,
                         std::int64_t base, std::int64_t from, std::int64_t to) {
    constexpr bool BLOCKS = !__is_same(Blocks, NoBlocks);
    [[maybe_unused]] const Blocks blocks{Classes(rules)};
    // After blocks that would not do, chunk by chunk for a block's length.
    [[maybe_unused]] std::int64_t blocks_from = from;
    [[maybe_unused]] bool cr_before_lf = false;
    // The masks of the chunk at offset `classified`.
    Masks m;
    std::int64_t classified = -1;
    for (std::int64_t q = from; q < to; q += 64) {
        // Unwrapped lines, whole chunks and no stop: the common case, in a
        // loop of its own with nothing else to test.
        if (!rules.wrap) {
            while (q + 64 <= to) {
                if constexpr (BLOCKS) {
                    if (q >= blocks_from && w.open_record_short(q)) {
                        std::int64_t ends = 0;
                        const std::int64_t after = cr_before_lf
                                                       ? blocks.template run<true>(text, base, q, to, &ends)
                                                       : blocks.template run<false>(text, base, q, to, &ends);
                        if (after > q) {
                            w.passed_blocks(ends, after, classify(text + (after - 128 - base)),
                                            classify(text + (after - 64 - base)));
                            q = after;
                            continue;
                        }
                        // A CR in a block that would not do: CR LF text, most likely.
                        if (!cr_before_lf && rules.line_end == 10 && q + PLAIN_BLOCK <= to &&
                            std::memchr(text + (q - base), 13, PLAIN_BLOCK) != nullptr) {
                            cr_before_lf = true;
                            continue;
                        }
                        blocks_from = q + PLAIN_BLOCK;
                    }
                }
                const unsigned char* chunk = text + (q - base);
                m = classify(chunk);
                classified = q;
                if ((m.ends | m.stops | m.widening) == 0) {
                    q = classify.plain_chunks_end(text, base, q + 64, to);
                    w.cut_before(q);
                    continue;
                }
                if (m.stops || !w.unwrapped_chunk(m.ends, m.widening, q, chunk)) break;
                q += 64;
            }
            if (q >= to) break;
        }
        const int valid = static_cast<int>(lesser<std::int64_t>(64, to - q));
        const unsigned char* chunk = text + (q - base);
        if (classified != q) m = classify(chunk);
        const std::uint64_t stops = m.stops & below(valid);
        const int stop = stops ? __builtin_ctzll(stops) : 64;
        const std::uint64_t before = below(lesser(valid, stop));
        const std::uint64_t ends = m.ends & before, widening = m.widening & before;
        if (!widening)
            w.close_plain(ends, q);
        else
            w.close_mixed(ends, widening, q, chunk);
        if (w.stopped_at() >= 0) return w.stopped_at();
        if (stop < valid) return q + stop;
        // On over the chunks that hold only plain bytes, as in a long line.
        if ((m.ends | m.stops | m.widening) == 0 && valid == 64)
            q = classify.plain_chunks_end(text, base, q + 64, to) - 64;
        w.cut_before(q + valid);
        if (w.shown_line_too_long(q + valid)) return q + valid - 1;
    }
    return -1;
}

// The walk of walk(), with a form's classifier and plain blocks.
template <class Classifier, class Blocks>
std::int64_t walk_span(const unsigned char* text, std::int64_t base, std::int64_t from, std::int64_t to,
                       const Rules& rules, State& st) {
    const Classifier classify{Classes(rules)};
    Walker w(text, base, to, rules, st);
    const std::int64_t stop = walk_chunks<Classifier, Blocks>(w, classify, rules, text, base, from, to);
    st = w.state();
    return stop;
}


}  // namespace
}  // namespace vyk::walk

/*
 * Turns the bytes of ANSI art into finished rows and gives access to them in any order.
 * ArtInterpreter takes the bytes one at a time; drawing and cursor moves go through reach, which
 * hands rows to the sink as they scroll off the screen. ArtRows feeds chunks to a live interpreter
 * whose sink stores rows in a ring, and starts again from a checkpoint when a row sought has
 * already gone by. Row numbers count from the art's top, not the screen's.
 */
#include "vyk/ansi/art.h"

#include <algorithm>

namespace vyk::ansi {

namespace {

constexpr unsigned char BEL = 0x07, TAB = 0x09, LF = 0x0A, CR = 0x0D, CTRL_Z = 0x1A;
constexpr int TAB_STOP = 8;
constexpr std::uint64_t H = ArtInterpreter::SCREEN_ROWS;

// bottom is the lowest row reached, not the cursor's: 24 gives top 0, 25 gives 1.
std::uint64_t top_of(std::uint64_t bottom) { return bottom >= H ? bottom - (H - 1) : 0; }

}  // namespace

ArtCheckpoint ArtInterpreter::start(ArtOptions options) {
    ArtCheckpoint c;
    c.ice = options.ice;
    return c;
}

ArtInterpreter::ArtInterpreter(ArtOptions options, RowSink sink)
    : ArtInterpreter(options, std::move(sink), start(options)) {}

ArtInterpreter::ArtInterpreter(ArtOptions options, RowSink sink, const ArtCheckpoint& from)
    : width_(std::clamp(options.width, 1, WIDTH_LIMIT)),
      sink_(std::move(sink)),
      state_(from),
      screen_(static_cast<std::size_t>(width_) * H),
      blank_row_(static_cast<std::size_t>(width_)) {
    // put writes at col before testing it, so a checkpoint must not bring in a column past this
    // width.
    state_.col = std::min(state_.col, width_ - 1);
    state_.saved_col = std::min(state_.saved_col, width_ - 1);
}

std::uint64_t ArtInterpreter::screen_top() const { return top_of(state_.bottom); }

// A cell keeps the byte worked out when it was written; later changes of style or ice leave it
// alone.
unsigned char ArtInterpreter::attr() const { return attribute(state_.style, Rendering{0x07, false, state_.ice}); }

// Holds only for rows from screen_top() to bottom: row 30 uses slot 5, where row 5 was.
ArtCell* ArtInterpreter::row_cells(std::uint64_t row) {
    return screen_.data() + (row % H) * static_cast<std::size_t>(width_);
}

// Erased cells take the current colours, while rows that reach brings in are plain light grey on
// black.
void ArtInterpreter::clear_row(std::uint64_t row, int from) {
    ArtCell* cells = row_cells(row);
    std::fill(cells + from, cells + width_, ArtCell{' ', attr()});
}

// Brings the screen down to `row`: the rows that scroll off its top are final.
void ArtInterpreter::reach(std::uint64_t row) {
    if (row <= state_.bottom) return;
    const std::uint64_t top = top_of(state_.bottom), new_top = top_of(row);
    // Rows go out before the new ones are blanked, as they share slots. Going from bottom 24 to
    // row 60 would hand out 0 to 24 with their cells and 25 to 35 blank, then clear 36 to 60.
    for (std::uint64_t r = top; r < new_top; ++r) sink_(r, r <= state_.bottom ? row_cells(r) : blank_row_.data());
    for (std::uint64_t r = std::max(state_.bottom + 1, new_top); r <= row; ++r)
        std::fill(row_cells(r), row_cells(r) + width_, ArtCell{});
    state_.bottom = row;
}

void ArtInterpreter::move_to(std::uint64_t row, int col) {
    reach(row);
    // The top is asked for after reach, which may have moved it; a row above it is pulled down to
    // it.
    state_.row = std::max(row, screen_top());
    state_.col = std::clamp(col, 0, width_ - 1);
}

void ArtInterpreter::put(unsigned char glyph) {
    reach(state_.row);
    row_cells(state_.row)[state_.col] = {glyph, attr()};
    if (watch_) watch_(state_.row, state_.col);
    // After a screen clear last_drawn is stale, so the first glyph sets it even when its row lies
    // higher.
    if (!state_.drawn || state_.row > state_.last_drawn) state_.last_drawn = state_.row;
    state_.drawn = true;
    // DOS goes on to the next row as soon as a row is full.
    if (++state_.col >= width_) move_to(state_.row + 1, 0);
}

void ArtInterpreter::control_sequence() {
    const Escape e = read_escape(state_.pending.data(), state_.pending_n);
    // Only the count is reset: the bytes stay in pending, where read_params and private_mode still
    // read them.
    state_.pending_n = 0;
    if (!e.plain) return private_mode(e);
    const Params p = read_params(state_.pending.data() + e.params_begin, e.params_end - e.params_begin);
    const int n = count_param(p, 0);
    const std::uint64_t top = screen_top();
    auto& st = state_;
    switch (e.final) {
        case 'm': apply_sgr(st.style, p); break;
        // The step is cut to the distance from the top first, as the unsigned row must not go
        // below it.
        case 'A': move_to(st.row - std::min<std::uint64_t>(static_cast<std::uint64_t>(n), st.row - top), st.col); break;
        // Down stops at the screen's last row, as on DOS: only text scrolls it.
        case 'B': move_to(std::min(st.row + static_cast<std::uint64_t>(n), top + H - 1), st.col); break;
        case 'C': move_to(st.row, st.col + n); break;
        case 'D': move_to(st.row, st.col - n); break;
        case 'H': case 'f': {
            const std::uint64_t row = top + static_cast<std::uint64_t>(std::min(count_param(p, 0), SCREEN_ROWS) - 1);
            move_to(row, count_param(p, 1) - 1);
            break;
        }
        case 's': st.saved_row = st.row, st.saved_col = st.col; break;
        // The saved row may have scrolled off since; the cursor then lands on the top row.
        case 'u': move_to(std::max(st.saved_row, top), st.saved_col); break;
        case 'K': clear_row(st.row, st.col); break;
        case 'J':
            if (p.count > 0 && p.value[0] == 2) {
                reach(st.row);
                for (std::uint64_t r = screen_top(); r <= st.bottom; ++r) clear_row(r, 0);
                // What was drawn on the screen is gone; the rows above it stay handed out.
                st.drawn = false;
                move_to(screen_top(), 0);
            }
            break;
        default: break;
    }
}

// ESC[?33h and ESC[?33l switch bit 7 between a bright background and blink,
// for the whole screen as SAUCE's flag does; other private modes are read past.
void ArtInterpreter::private_mode(const Escape& e) {
    const unsigned char* s = state_.pending.data();
    if (e.params_end <= e.params_begin || s[e.params_begin] != '?' || (e.final != 'h' && e.final != 'l')) return;
    const Params p = read_params(s + e.params_begin + 1, e.params_end - e.params_begin - 1);
    // 33 counts anywhere in the list, so ESC[?7;33h switches too.
    for (std::size_t i = 0; i < p.count; ++i)
        if (p.value[i] == 33) state_.ice = e.final == 'h';
}

// A control sequence that broke off: its ESC shows as a glyph, the rest as
// the text it is.
void ArtInterpreter::drop_sequence() {
    // Copied and reset first, so that byte takes the replayed bytes as fresh input, not as more of
    // the sequence.
    const auto pending = state_.pending;
    const std::size_t n = state_.pending_n;
    state_.pending_n = 0;
    put(ESC);
    for (std::size_t i = 1; i < n; ++i) byte(pending[i]);
}

// pending_n tells the state: 0 is plain text, 1 an ESC seen, 2 or more inside ESC[. A byte that
// breaks a sequence is itself handled by the switch afterwards, so it may start a new one.
void ArtInterpreter::byte(unsigned char b) {
    auto& st = state_;
    if (st.pending_n == 1) {
        if (b == '[') {
            st.pending[st.pending_n++] = b;
            return;
        }
        drop_sequence();
    } else if (st.pending_n > 1) {
        if (csi_final_byte(b) && st.pending_n + 1 <= CSI_LIMIT) {
            st.pending[st.pending_n++] = b;
            return control_sequence();
        }
        // An inner byte must leave a slot for the final one, hence < here and <= above.
        if (csi_inner_byte(b) && st.pending_n + 1 < CSI_LIMIT) {
            st.pending[st.pending_n++] = b;
            return;
        }
        drop_sequence();
    }
    switch (b) {
        case ESC: st.pending[0] = b, st.pending_n = 1; break;
        case CTRL_Z: st.ended = true; break;
        case BEL: break;
        case CR: st.col = 0; break;
        // A full row has already wrapped, so a line end right after it leaves an empty row.
        case LF: move_to(st.row + 1, 0); break;
        case BS: st.col = std::max(st.col - 1, 0); break;
        case TAB:
            // At least one blank is drawn: three from column 5. Wrapping to column 0 also ends the
            // loop, so a tab does not run on into the next row.
            do put(' ');
            while (st.col % TAB_STOP != 0);
            break;
        default: put(b); break;
    }
}

void ArtInterpreter::feed(const unsigned char* s, std::size_t n) {
    for (std::size_t i = 0; i < n && !state_.ended; ++i) {
        byte(s[i]);
        // Counts the Ctrl+Z too; between feeds, offset is the next byte to read.
        ++state_.offset;
    }
}

void ArtInterpreter::finish() {
    // Comes before the test of drawn, since the leftover bytes may draw.
    if (state_.pending_n > 0) drop_sequence();
    state_.ended = true;
    if (state_.drawn)
        for (std::uint64_t r = screen_top(); r <= state_.last_drawn; ++r) sink_(r, row_cells(r));
    // Makes a second call hand out nothing.
    state_.drawn = false;
}

// The starting state is checkpoint 0, so the list is never empty and row can fall back to it.
// UINT64_MAX marks an unused slot.
ArtRows::ArtRows(ArtOptions options, Read read, std::uint64_t end)
    : options_(options), read_(std::move(read)), end_(end), checkpoints_{ArtInterpreter::start(options)},
      kept_index_(KEPT_ROWS, UINT64_MAX), kept_(KEPT_ROWS), kept_ice_(KEPT_ROWS) {}

int ArtRows::width() const { return std::clamp(options_.width, 1, ArtInterpreter::WIDTH_LIMIT); }

void ArtRows::take(std::uint64_t index, const ArtCell* cells) {
    // Counted before the filter, so rows that are not kept still add to the total, and a rerun
    // cannot lower it.
    total_ = std::max(total_, index + 1);
    // Rows far past the one sought would push it out of the ring.
    if (index < valid_from_ || index > keep_to_) return;
    const std::size_t slot = index % KEPT_ROWS;
    kept_index_[slot] = index;
    kept_[slot].assign(cells, cells + width());
    kept_ice_[slot] = live_->ice();
}

std::vector<ArtCell>* ArtRows::kept(std::uint64_t k) {
    const std::size_t slot = k % KEPT_ROWS;
    // Rows 10 and 266 share slot 10; the stored index tells which is there.
    return kept_index_[slot] == k ? &kept_[slot] : nullptr;
}

void ArtRows::start_from(std::size_t i) {
    const ArtCheckpoint& c = checkpoints_[i];
    // Rows down to the checkpoint's bottom may have had cells on the screen it does not hold, so
    // they are not to be kept.
    valid_from_ = c.offset == 0 ? 0 : c.bottom + 1;
    live_done_ = false;
    // The sink holds this, so the object must stay in place while live_ exists.
    live_ = std::make_unique<ArtInterpreter>(
        options_, [this](std::uint64_t index, const ArtCell* cells) { take(index, cells); }, c);
}

// Reads one more chunk into the live run; false once it is at the art's end.
bool ArtRows::step() {
    const std::uint64_t at = live_->checkpoint().offset;
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(CHUNK, end_ > at ? end_ - at : 0));
    const std::size_t got = live_->ended() || want == 0 ? 0 : read_(at, chunk_.data(), want);
    if (got == 0) {
        live_->finish();
        // live_done_ is cleared by the next start_from; finished_ stays, as total_ is final from
        // here on.
        live_done_ = finished_ = true;
        return false;
    }
    live_->feed(chunk_.data(), std::min(got, want));
    const ArtCheckpoint& now = live_->checkpoint();
    // The offset test keeps a rerun over known ground from adding its checkpoints again.
    if (now.offset > checkpoints_.back().offset && live_->screen_top() >= last_top_ + CHECKPOINT_ROWS) {
        checkpoints_.push_back(now);
        last_top_ = live_->screen_top();
    }
    return true;
}

bool ArtRows::row(std::uint64_t k, std::vector<ArtCell>& out, bool* ice) {
    const auto give = [&](const std::vector<ArtCell>& cells) {
        out = cells;
        if (ice) *ice = kept_ice_[k % KEPT_ROWS];
        return true;
    };
    if (std::vector<ArtCell>* cells = kept(k)) return give(*cells);
    if (finished_ && k >= total_) return false;
    // The live run can still give k only if it has not ended, k is in its valid range and k has
    // not scrolled off.
    if (!live_ || live_done_ || k < valid_from_ || k < live_->screen_top()) {
        // The latest checkpoint from which row k comes out right.
        std::size_t i = checkpoints_.size() - 1;
        while (i > 0 && checkpoints_[i].bottom + 1 > k) --i;
        start_from(i);
    }
    // Row k + 256 would overwrite k's slot within the same chunk, so the ring stops at k + 128.
    keep_to_ = k + KEPT_ROWS / 2;
    while (kept(k) == nullptr && step()) {}
    // Asked again because the step that returns false may have delivered k through finish.
    if (std::vector<ArtCell>* cells = kept(k)) return give(*cells);
    return false;
}

std::uint64_t ArtRows::count() {
    if (finished_) return total_;
    // Only the last row's number matters, and the latest checkpoint carries drawn and last_drawn,
    // so earlier rows need no rerun.
    if (!live_ || live_done_) start_from(checkpoints_.size() - 1);
    // With no upper limit the ring ends up holding the art's last rows, ready for paging back from
    // the end.
    keep_to_ = UINT64_MAX;
    while (step()) {}
    return total_;
}

}  // namespace vyk::ansi

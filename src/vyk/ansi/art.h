// ANSI art as DOS drew it with its ANSI driver: bytes turned into rows of cells, a
// row at a time, so a file of any size takes a screen's memory.
//
// The cursor moves on a DOS screen of 25 rows that scrolls as the art goes
// down: the rows that scrolled off its top are final and are handed out;
// cursor moves and positions act within the screen. Light grey on black at
// the start; colours carry over from row to row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "vyk/ansi/escape.h"
#include "vyk/ansi/style.h"

namespace vyk::ansi {

struct ArtCell {
    unsigned char glyph = ' ', attr = 0x07;
    bool operator==(const ArtCell&) const = default;
};

struct ArtOptions {
    int width = 80;    // SAUCE's width when it gives one
    bool ice = false;  // SAUCE's iCE colours: bit 7 a bright background
};

// The interpreter's state apart from its screen's cells: enough to go on
// from where it was taken, with a blank screen (see ArtRows).
struct ArtCheckpoint {
    std::uint64_t offset = 0;  // the art's bytes read
    std::uint64_t row = 0, bottom = 0, saved_row = 0, last_drawn = 0;
    int col = 0, saved_col = 0;
    bool drawn = false, ended = false;
    bool ice = false;  // bright backgrounds: SAUCE's flag, then ESC[?33h and ESC[?33l
    Style style;
    std::array<unsigned char, CSI_LIMIT> pending{};  // a control sequence begun
    std::size_t pending_n = 0;
};

class ArtInterpreter {
public:
    static constexpr int SCREEN_ROWS = 25;
    static constexpr int WIDTH_LIMIT = 4096;
    // Called with each final row in order: `width` cells.
    using RowSink = std::function<void(std::uint64_t index, const ArtCell* cells)>;
    // Called with the place of each cell a byte draws, as it draws it.
    using DrawWatch = std::function<void(std::uint64_t row, int col)>;

    ArtInterpreter(ArtOptions options, RowSink sink);
    // Goes on from a checkpoint, with the screen's rows blank.
    ArtInterpreter(ArtOptions options, RowSink sink, const ArtCheckpoint& from);
    // The state a run of the art starts in.
    static ArtCheckpoint start(ArtOptions options);

    void watch_drawing(DrawWatch watch) { watch_ = std::move(watch); }

    // Reads more of the art; bytes after a Ctrl+Z are not art.
    void feed(const unsigned char* s, std::size_t n);
    // The art's end: the rows left on the screen, down to the last one drawn
    // on, are final. Nothing is read after it.
    void finish();

    bool ended() const { return state_.ended; }
    // Whether bit 7 is a bright background now, not blink.
    bool ice() const { return state_.ice; }
    int width() const { return width_; }
    // The first row still on the screen: rows before it have been handed out.
    std::uint64_t screen_top() const;
    const ArtCheckpoint& checkpoint() const { return state_; }

private:
    void byte(unsigned char b);
    void control_sequence();
    void private_mode(const Escape& e);
    void drop_sequence();
    void put(unsigned char glyph);
    void reach(std::uint64_t row);
    void move_to(std::uint64_t row, int col);
    void clear_row(std::uint64_t row, int from);
    ArtCell* row_cells(std::uint64_t row);
    unsigned char attr() const;

    int width_;
    RowSink sink_;
    DrawWatch watch_;
    ArtCheckpoint state_;
    std::vector<ArtCell> screen_;  // SCREEN_ROWS rows, row r in slot r % SCREEN_ROWS
    std::vector<ArtCell> blank_row_;
};

// Rows of art read on demand from a source of bytes, forwards or backwards,
// for a pager. Every CHECKPOINT_ROWS rows the interpreter's state is kept
// without its cells, a few hundred bytes. Going on from a checkpoint with a
// blank screen gives every row below the lowest one reached before it
// exactly as from the start (nothing was drawn there yet), so a row is made
// again from the latest checkpoint that lies above it that way. The latest
// rows made are kept, so paging back a screen reads nothing again.
class ArtRows {
public:
    static constexpr std::uint64_t CHECKPOINT_ROWS = 64;
    static constexpr std::size_t KEPT_ROWS = 256;
    static constexpr std::size_t CHUNK = 4096;
    // Reads up to n bytes at offset into buf; returns how many (0: no more).
    using Read = std::function<std::size_t(std::uint64_t offset, unsigned char* buf, std::size_t n)>;

    // The art is the first `end` bytes read gives (SAUCE's content_end).
    ArtRows(ArtOptions options, Read read, std::uint64_t end);

    // Row k's cells (width() of them) into out; false past the last row.
    // *ice: whether the art had bright backgrounds on when the row was done.
    bool row(std::uint64_t k, std::vector<ArtCell>& out, bool* ice = nullptr);
    // How many rows the art has: reads it to its end.
    std::uint64_t count();
    int width() const;

private:
    void start_from(std::size_t checkpoint);
    bool step();
    void take(std::uint64_t index, const ArtCell* cells);
    std::vector<ArtCell>* kept(std::uint64_t k);

    ArtOptions options_;
    Read read_;
    std::uint64_t end_;
    std::vector<ArtCheckpoint> checkpoints_;  // their screen tops CHECKPOINT_ROWS apart at least
    std::unique_ptr<ArtInterpreter> live_;
    std::uint64_t valid_from_ = 0;  // the live run's rows before this may differ from the art's
    std::uint64_t last_top_ = 0;    // the latest checkpoint's screen top
    std::uint64_t keep_to_ = 0;     // the last row the ring takes
    bool live_done_ = false;  // the live run met the art's end
    bool finished_ = false;
    std::uint64_t total_ = 0;  // rows, once finished
    std::vector<std::uint64_t> kept_index_;  // a ring of KEPT_ROWS rows
    std::vector<std::vector<ArtCell>> kept_;
    std::vector<bool> kept_ice_;
    std::array<unsigned char, CHUNK> chunk_{};
};

}  // namespace vyk::ansi

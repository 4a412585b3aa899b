// The pager's line number for a place far into the file: the line ends before
// it, counted by the block scan over large reads, a bounded piece at a time,
// so that the command loop looks at the keyboard between the pieces and a key
// never waits for the count.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

namespace vyk {

class LineCount {
  public:
    using Clock = std::chrono::steady_clock;

    // How much one step may do: at most this many bytes, and no read begun
    // after the deadline (one read is READ_SIZE bytes at most).
    struct Budget {
        std::int64_t bytes = INT64_MAX;
        Clock::time_point deadline = Clock::time_point::max();
    };
    struct Progress {
        bool done = false;
        std::int64_t line_ends = 0;  // in the bytes before `counted`
        std::int64_t counted = 0;    // the offset reached
        int error = 0;               // the errno of a read that failed (done then)
    };

    static constexpr std::int64_t READ_SIZE = 256 * 1024;

    // Counts the line_end bytes of fd (read with pread: its offset stays),
    // into a buffer of its own, or into `lent` (READ_SIZE bytes, its
    // contents free for others between steps) when one is given.
    LineCount(int fd, unsigned char line_end, unsigned char* lent = nullptr);

    // The offset to count up to. A larger one than before keeps what was
    // counted, as when the file grows; a smaller one counts again from the
    // start.
    void count_to(std::int64_t end);
    // Counts again from the start, up to the same offset: the file was
    // rewritten in place.
    void restart();

    Progress step(const Budget& budget);
    const Progress& progress() const { return progress_; }
    // The records before the offset reached: a last line without its line
    // end is a record too.
    std::int64_t records() const {
        return progress_.line_ends + (progress_.counted > 0 && last_byte_ != line_end_);
    }

  private:
    int fd_;
    unsigned char line_end_;
    std::int64_t end_ = 0;
    Progress progress_;
    unsigned char last_byte_ = 0;
    unsigned char* lent_;
    std::unique_ptr<unsigned char[]> buf_;
};

}  // namespace vyk

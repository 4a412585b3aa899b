// Input that arrives over time (a pipe, a FIFO, a terminal's device) kept in
// an unlinked temporary file as it comes, so the viewer's reader reads it as
// any file while memory stays flat whatever its size. A thread of its own
// fills it, never more than a bounded stretch past what the reads have
// reached, so that input without end (yes) fills neither disk nor memory;
// the file's length grows as it does.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "console/thread.h"
#include "vyk/spool_input.h"

namespace vyk {

class Spool {
  public:
    // How far past the furthest byte read the spool reads on by itself: room
    // for the encoding sample and a whole scan buffer's read.
    static constexpr std::int64_t READ_AHEAD = 4 * 1024 * 1024;
    // How far it reads before the first reached(), while the first screen is
    // made: the sample and more, so that a fast writer's read-ahead does not
    // compete with the screen for the processor.
    static constexpr std::int64_t FIRST_STRETCH = 128 * 1024;

    // Takes over input_fd (closed when the filling ends, or at once when
    // the spool cannot start). nullptr with a reason in *error when no
    // temporary file can be made. `already_read`, what was taken from the
    // input before, is the spool's start. With `decompress`, input whose
    // first bytes say it is compressed is kept decoded.
    static std::unique_ptr<Spool> start(int input_fd, std::string* error, const std::string& already_read = {},
                                        bool decompress = false);
    ~Spool();
    Spool(const Spool&) = delete;
    Spool& operator=(const Spool&) = delete;

    // A descriptor for reading the spool, owned by the spool.
    int read_fd() const { return read_fd_; }
    // Bytes kept so far; complete() once the input has ended (or failed).
    std::int64_t filled() const { return filled_.load(std::memory_order_acquire); }
    bool complete() const { return complete_.load(std::memory_order_acquire); }
    // The reads have reached offset `at`: the spool may hold READ_AHEAD more
    // (until it is first told, FIRST_STRETCH in all).
    void reached(std::int64_t at);
    // Waits until the spool holds all it may hold now, the input has nothing
    // more ready, or it ended: a command then sees what a pipe could give.
    void catch_up();
    // Waits until the spool holds at least `bytes` or is complete, or
    // `stop` says to stop (asked about every few milliseconds), reading on
    // past the stretch meanwhile; stopped, it reads no further than it got.
    void wait_for(std::int64_t bytes, const std::function<bool()>& stop);
    // What the status row should say of how the input was read, the first
    // time it has something to say with the reads at `read_up_to`; empty
    // otherwise.
    std::string take_note(std::int64_t read_up_to);

  private:
    Spool(std::unique_ptr<SpoolInput> input, int write_fd, int read_fd);
    void fill();
    // How much the filler may read at offset `at` (waiting while nothing);
    // 0 when the viewer is quitting.
    std::int64_t room_at(std::int64_t at);
    void tell(std::int64_t filled, bool dry);
    void keep_note();
    // The length the spool may grow to. Under mutex_.
    std::int64_t allowed() const;

    std::unique_ptr<SpoolInput> input_;  // the filler's alone
    int write_fd_, read_fd_;
    std::atomic<std::int64_t> filled_{0};
    std::atomic<bool> complete_{false};
    // Guarded by mutex_; changed_ tells both sides of any change.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::int64_t reached_ = 0;
    bool reading_on_ = false;  // reached() was told once: READ_AHEAD applies
    std::int64_t wanted_ = 0;  // what a wait is waiting for
    bool dry_ = false;         // the input had nothing ready when last asked
    bool quitting_ = false;
    SpoolNote note_;
    bool note_taken_ = false;
    con::Thread filler_;
};

}  // namespace vyk

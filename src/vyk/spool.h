// Input that arrives over time (a pipe, a FIFO, a terminal's device) kept in
// an unlinked temporary file as it comes, so the viewer's reader reads it as
// any file while memory stays flat whatever its size. A thread of its own
// fills it; the file's length grows as it does.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "console/thread.h"

namespace vyk {

class Spool {
  public:
    // Takes over input_fd (closed when the filling ends, or at once when
    // the spool cannot start). nullptr with a reason in *error when no
    // temporary file can be made.
    static std::unique_ptr<Spool> start(int input_fd, std::string* error);
    ~Spool();
    Spool(const Spool&) = delete;
    Spool& operator=(const Spool&) = delete;

    // A descriptor for reading the spool, owned by the spool.
    int read_fd() const { return read_fd_; }
    // Bytes kept so far; complete() once the input has ended (or failed).
    std::int64_t filled() const { return filled_.load(std::memory_order_acquire); }
    bool complete() const { return complete_.load(std::memory_order_acquire); }
    // Waits until the spool holds at least `bytes` or is complete, or
    // `stop` says to stop (asked about every few milliseconds).
    void wait_for(std::int64_t bytes, const std::function<bool()>& stop) const;

  private:
    Spool(int input_fd, int write_fd, int read_fd);
    void fill();

    int input_fd_, write_fd_, read_fd_;
    std::atomic<std::int64_t> filled_{0};
    std::atomic<bool> complete_{false};
    std::atomic<bool> quitting_{false};
    con::Thread filler_;
};

}  // namespace vyk

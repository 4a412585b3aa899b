/*
 * Polls a descriptor before reading it, so a quiet input gives control back after wait_ms; the
 * caller then sees bytes, nothing ready, or the end.
 */
#include "vyk/spool_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace vyk {

namespace {

class RawInput final : public SpoolInput {
  public:
    explicit RawInput(int fd) : fd_(fd) {}
    ~RawInput() override { close(fd_); }
    // A copy would close the same descriptor twice.
    RawInput(const RawInput&) = delete;
    RawInput& operator=(const RawInput&) = delete;

    Got take(char* to, std::size_t want, int wait_ms, std::size_t* count) override {
        pollfd fd{fd_, POLLIN, 0};
        const int ready = poll(&fd, 1, wait_ms);
        if (ready < 0 && errno != EINTR) return Got::ended;
        // Zero is the timeout; a negative result here is EINTR, so a signal does not pass for the
        // end.
        if (ready <= 0) return Got::nothing_ready;
        const ssize_t got = read(fd_, to, want);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) return Got::nothing_ready;
        // Zero is the end of input; other errors end it too, and *count stays untouched.
        if (got <= 0) return Got::ended;
        *count = static_cast<std::size_t>(got);
        return Got::bytes;
    }

  private:
    int fd_;
};

}  // namespace

std::unique_ptr<SpoolInput> raw_input(int fd) { return std::make_unique<RawInput>(fd); }

}  // namespace vyk

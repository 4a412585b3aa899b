/*
 * Counts line ends up to a target offset in bounded steps, so that the caller can do other work
 * between them. count_to sets the target, and step reads on from the offset in progress_, which
 * keeps the total from one call to the next.
 */
#include "vyk/scan/line_count.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "vyk/scan/byte_scan.h"

namespace vyk {

LineCount::LineCount(int fd, unsigned char line_end, unsigned char* lent)
    : fd_(fd), line_end_(line_end), lent_(lent) {}

void LineCount::count_to(std::int64_t end) {
    if (end < progress_.counted) {
        end_ = end;
        restart();
        return;
    }
    end_ = end;
    // After a failed read the count stays done even for a larger end, until restart clears the
    // error.
    progress_.done = progress_.error != 0 || progress_.counted >= end_;
}

void LineCount::restart() {
    progress_ = Progress{};
    progress_.done = end_ <= 0;
    last_byte_ = 0;
}

LineCount::Progress LineCount::step(const Budget& budget) {
    // Taken at the first step: a count never asked for costs nothing.
    if (!lent_ && !buf_) buf_ = std::make_unique<unsigned char[]>(READ_SIZE);
    unsigned char* const buf = lent_ ? lent_ : buf_.get();
    std::int64_t left = budget.bytes;
    while (!progress_.done && left > 0) {
        // With 300 KiB to go and an ample budget, the reads ask for 256 KiB, then 44 KiB if the
        // first was filled.
        const std::int64_t want = std::min({READ_SIZE, left, end_ - progress_.counted});
        const ssize_t got =
            pread(fd_, buf, static_cast<std::size_t>(want), progress_.counted);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // The file ends sooner than it did: the count is of what it holds.
            progress_.error = got < 0 ? errno : 0;
            end_ = progress_.counted;
            progress_.done = true;
            break;
        }
        progress_.line_ends +=
            scan::count_line_ends(buf, static_cast<std::size_t>(got), line_end_);
        progress_.counted += got;
        last_byte_ = buf[static_cast<std::size_t>(got - 1)];
        left -= got;
        progress_.done = progress_.counted >= end_;
        // Looked at after the read, so a step whose deadline has already passed still gets one
        // read further.
        if (Clock::now() >= budget.deadline) break;
    }
    return progress_;
}

}  // namespace vyk

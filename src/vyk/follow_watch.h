// Following a file by its name, as tail -F does, by polling: the length of
// the open descriptor, and what the name stands for now. No change
// notification is asked of the system, so it works alike on network and
// user-space file systems, where those never come.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace vyk {

class FollowWatch {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds PERIOD{200};

    enum class Change {
        nothing,
        grew,       // the descriptor's file is longer: read on to `length`
        cut_short,  // shorter than was shown (copied, then truncated): read from its start
        replaced,   // another file has the name (rotated): read the old one to
                    // `length`, then open the name again and call reopened()
    };
    struct Seen {
        Change change = Change::nothing;
        std::int64_t length = 0;  // the descriptor's file's length
    };

    // fd is open on the file `name` names; `shown` bytes of it are shown.
    // The first look is due a period after now.
    FollowWatch(std::string name, int fd, std::int64_t shown, Clock::time_point now);

    // When the next look is due, for the caller's wait for a key.
    Clock::time_point next_look() const { return next_look_; }

    // Nothing until the next look is due; then what changed since the last
    // one. A name that names nothing for a while (a rotation under way) is
    // waited for, following the descriptor meanwhile.
    Seen look(Clock::time_point now);

    // fd is open on the file the name names now, `shown` bytes of it shown.
    void reopened(int fd, std::int64_t shown);

  private:
    std::string name_;
    int fd_;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
    std::int64_t shown_;
    Clock::time_point next_look_;
};

}  // namespace vyk

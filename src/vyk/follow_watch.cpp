#include "vyk/follow_watch.h"

#include <sys/stat.h>

#include <utility>

namespace vyk {

FollowWatch::FollowWatch(std::string name, int fd, std::int64_t shown, Clock::time_point now)
    : name_(std::move(name)), fd_(fd), shown_(shown), next_look_(now + PERIOD) {
    reopened(fd, shown);
}

void FollowWatch::reopened(int fd, std::int64_t shown) {
    fd_ = fd;
    shown_ = shown;
    struct stat st {};
    if (fstat(fd_, &st) == 0) {
        dev_ = st.st_dev;
        ino_ = st.st_ino;
    }
}

FollowWatch::Seen FollowWatch::look(Clock::time_point now) {
    Seen seen;
    if (now < next_look_) return seen;
    // From now, not from when the look was due: a late caller gets no burst.
    next_look_ = now + PERIOD;
    struct stat own {};
    if (fstat(fd_, &own) != 0) return seen;
    seen.length = own.st_size;
    struct stat named {};
    // Only a regular file there takes over; anything else is waited out.
    if (stat(name_.c_str(), &named) == 0 && S_ISREG(named.st_mode) &&
        (named.st_dev != dev_ || named.st_ino != ino_)) {
        seen.change = Change::replaced;
        return seen;
    }
    if (seen.length > shown_) seen.change = Change::grew;
    if (seen.length < shown_) seen.change = Change::cut_short;

    shown_ = seen.length;
    return seen;
}

}  // namespace vyk

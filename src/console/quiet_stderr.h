// Libraries write their complaints to standard error while SDL tries them (a
// machine with no sound card or no display gets a screenful); the reason that
// counts comes back through SDL_GetError. Standard error is set aside while
// one of these lives.
#pragma once

#include <fcntl.h>
#include <unistd.h>

namespace con {

class QuietStderr {
public:
    QuietStderr() : saved_(dup(STDERR_FILENO)) {
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};

}  // namespace con

// The descriptors a program run by the console is given, and what it says it
// holds, for tests that a console hands it nothing of its own.
#pragma once

#include <fcntl.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace qxtest {

// A shell that writes the numbers of its descriptors on one line. The ":"
// keeps it from becoming ls, whose own would be listed instead; no pipe, as
// the shell may still hold one end of it while ls looks.
inline const std::vector<std::string> LIST_DESCRIPTORS{"sh", "-c", "ls -x -w0 /proc/$$/fd; :"};

// The three standard ones and whatever this process itself leaves open across
// exec.
inline std::set<std::string> inheritable_descriptors() {
    std::set<std::string> fds{"0", "1", "2"};
    for (int fd = 3; fd < 1024; ++fd) {
        const int flags = fcntl(fd, F_GETFD);
        if (flags >= 0 && !(flags & FD_CLOEXEC)) fds.insert(std::to_string(fd));
    }
    return fds;
}

inline std::set<std::string> listed_descriptors(const std::string& line) {
    std::istringstream listed(line);
    std::set<std::string> fds;
    for (std::string fd; listed >> fd;) fds.insert(fd);
    return fds;
}

}  // namespace qxtest

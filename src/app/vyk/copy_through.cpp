/*
 * Decides whether standard output should receive the sources directly, and copies them there one
 * after another. Each source is opened, read in chunks and closed through either the DOS file
 * calls or plain descriptors, chosen by whether stream_fd is set. A source that fails is reported
 * and passed over, while a failed write ends the copy.
 */
#include "copy_through.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "dos/files.h"
#include "os/descriptors.h"
#include "os/environment.h"

namespace vykapp {

namespace {

// A named file is a DOS handle, read and closed as one; input that arrives
// over time is passed on as each piece comes.
int open_source(const Source& s) {
    // A stream is already open and is used as it stands.
    if (s.stream_fd >= 0) return s.stream_fd;
    if (s.file.dos_name) return dos::OPEN(s.file.path.c_str(), dos::OPEN_READ | dos::OPEN_BINARY);
    return dos::OPEN_HOST(s.file.path.c_str());
}

// The next bytes of a source: their count, 0 at its end, -1 with errno set.
ssize_t read_some(const Source& s, int fd, char* into, std::size_t n) {
    if (s.stream_fd < 0) return dos::READ(fd, into, static_cast<unsigned>(n));
    for (;;) {
        const ssize_t got = read(fd, into, n);
        // A signal that interrupts the read before any data came is no error, so the read is tried
        // again.
        if (got >= 0 || errno != EINTR) return got;
    }
}

void close_source(const Source& s, int fd) {
    // The same test as in read_some, since a DOS handle and a host descriptor must each go back to
    // the calls they belong to. A stream's descriptor is closed here too, so it can be copied
    // once.
    if (s.stream_fd < 0) dos::CLOSE(fd);
    else close(fd);
}

}  // namespace

bool copies_through() {
    if (os::is_set("QX_CONSOLE") || os::is_set("QX_KEYS")) return false;
    struct stat st {};
    // A terminal or /dev/null is a character device and gives false, as does a closed standard
    // output, where fstat fails.
    return fstat(STDOUT_FILENO, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISREG(st.st_mode));
}

int copy_through(const std::vector<Source>& sources) {
    static char chunk[64 * 1024];
    int status = 0;
    for (const Source& s : sources) {
        const int fd = open_source(s);
        if (fd < 0) {
            std::fprintf(stderr, "vyk: %s: cannot be opened\n", s.file.shown.c_str());
            // With three sources and the second missing, the first and third are still copied and
            // the result is 1.
            status = 1;
            continue;
        }
        for (;;) {
            const ssize_t got = read_some(s, fd, chunk, sizeof chunk);
            if (got < 0) {
                std::fprintf(stderr, "vyk: %s: %s\n", s.file.shown.c_str(), std::strerror(errno));
                status = 1;
            }
            // Ends this source at its end or after an error; what was read before the error has
            // already been written.
            if (got <= 0) break;
            if (const int err = os::write_all(STDOUT_FILENO, chunk, static_cast<std::size_t>(got))) {
                std::fprintf(stderr, "vyk: cannot write to the standard output: %s\n",
                             std::strerror(err));
                close_source(s, fd);
                return 1;
            }
        }
        close_source(s, fd);
    }
    return status;
}

}  // namespace vykapp

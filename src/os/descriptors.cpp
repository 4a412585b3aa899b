/*
 * Loops around the raw read and write calls, which may move only part of the data or be
 * interrupted, so that a caller sees one finished result or one errno. append_rest is read_through
 * with a take that always returns 0, so an error it reports comes from read.
 */
#include "os/descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace os {

int write_all(int fd, const void* data, std::size_t n, off_t at) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        const ssize_t put = at >= 0 ? pwrite(fd, p, n, at) : write(fd, p, n);
        // A full non-blocking descriptor is tried again at once, without sleeping.
        if (put < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (put < 0) return errno;
        if (put == 0) return EIO;
        p += put;
        n -= static_cast<std::size_t>(put);
        // A negative at must stay negative: its sign picks write over pwrite on each round.
        if (at >= 0) at += put;
    }
    return 0;
}

ReadEnd read_through(int fd, const std::function<int(const unsigned char* data, std::size_t size)>& take) {
    unsigned char buf[65536];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n == 0) return {};
        if (n < 0) {
            if (errno == EINTR) continue;
            return {errno, true};
        }
        if (const int err = take(buf, static_cast<std::size_t>(n))) return {err, false};
    }
}

ReadEnd append_rest(int fd, std::string* text) {
    return read_through(fd, [text](const unsigned char* data, std::size_t size) {
        text->append(reinterpret_cast<const char*>(data), size);
        return 0;
    });
}

void keep_standard_descriptors_open() {
    for (int fd = 0; fd <= 2; ++fd) {
        // Any failure other than EBADF does not mean a closed number, so fd is left alone.
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        // The lowest free number: fd itself, as those below it are open now.
        const int opened = open("/dev/null", O_RDWR);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

}  // namespace os

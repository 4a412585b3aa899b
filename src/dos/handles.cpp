// OPEN, READ, LSEEK, CLOSE and FILELENGTH over POSIX descriptors. A DOS
// handle is the host descriptor itself.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "dos/drives.h"
#include "dos/files.h"
#include "dos/image.h"
#include "dos/path.h"
#include "os/paths.h"

namespace dos {

int DOS_ERROR = 0;

namespace {

// The offset each handle is known to be at, plus one (0: not known), so that
// a seek to where the handle already is costs no system call: the viewer
// seeks before every block it loads, mostly to just where the last read ended.
constexpr int TRACKED_HANDLES = 1024;
std::int64_t known_offset_plus_one[TRACKED_HANDLES];

void know_offset(int handle, std::int64_t offset) {
    if (handle >= 0 && handle < TRACKED_HANDLES) known_offset_plus_one[handle] = offset + 1;
}

void forget_offset(int handle) { know_offset(handle, -1); }

bool known_at(int handle, std::int64_t offset) {
    return handle >= 0 && handle < TRACKED_HANDLES && known_offset_plus_one[handle] == offset + 1;
}

constexpr int ACCESS_BITS = 0x0007;

int error_for_errno(int e) {
    switch (e) {
        case ENOENT: return ERR_FILE_NOT_FOUND;
        case ENOTDIR: return ERR_PATH_NOT_FOUND;
        case EMFILE:
        case ENFILE: return ERR_TOO_MANY_OPEN;
        case EBADF: return ERR_BAD_HANDLE;
        default: return ERR_ACCESS_DENIED;
    }
}

// A missing file in a missing directory is "path not found", as DOS says.
int missing_error(const std::string& host) {
    const std::string parent = os::parent_dir(host);
    if (parent.empty()) return ERR_FILE_NOT_FOUND;
    struct stat st {};
    if (stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return ERR_FILE_NOT_FOUND;
    return ERR_PATH_NOT_FOUND;
}

}  // namespace

int OPEN(const char* name, int mode) {
    const int access = mode & ACCESS_BITS;
    if (access != 0 && access != OPEN_READ) {
        DOS_ERROR = ERR_BAD_ACCESS_CODE;
        return -1;
    }
    if (!name || !*name) {
        DOS_ERROR = ERR_FILE_NOT_FOUND;
        return -1;
    }
    if (const auto place = image_path(name)) {
        const int fd = extract_image_file(place->image, place->parts);
        if (fd >= 0) know_offset(fd, 0);
        return fd;
    }
    const auto host = host_path(name);
    if (!host) {
        DOS_ERROR = ERR_INVALID_DRIVE;
        return -1;
    }
    return OPEN_HOST(host->c_str());
}

int OPEN_HOST(const char* host) {
    // Non-blocking so that a FIFO cannot hang the open; it is refused below.
    const int fd = open(host, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        const int e = errno;
        DOS_ERROR = e == ENOENT ? missing_error(host) : error_for_errno(e);
        return -1;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        DOS_ERROR = ERR_ACCESS_DENIED;  // what DOS says for a directory
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    know_offset(fd, 0);
    return fd;
}

int OPEN_DESCRIPTOR(int fd) {
    const int handle = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (handle < 0) {
        DOS_ERROR = error_for_errno(errno);
        return -1;
    }
    // It shares the descriptor's offset: known once a seek has told it.
    forget_offset(handle);
    return handle;
}

int READ(int handle, void* buf, unsigned len) {
    if (len > INT_MAX) len = INT_MAX;
    auto* out = static_cast<unsigned char*>(buf);
    unsigned total = 0;
    while (total < len) {
        const ssize_t got = read(handle, out + total, len - total);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            forget_offset(handle);
            if (total > 0) return static_cast<int>(total);
            DOS_ERROR = error_for_errno(errno);
            return -1;
        }
        total += static_cast<unsigned>(got);
    }
    if (handle >= 0 && handle < TRACKED_HANDLES && known_offset_plus_one[handle] > 0)
        known_offset_plus_one[handle] += total;
    return static_cast<int>(total);
}

std::int64_t LSEEK(int handle, std::int64_t offset, int whence) {
    if (whence == SEEK_SET && offset >= 0 && known_at(handle, offset)) return offset;
    const off_t at = lseek(handle, static_cast<off_t>(offset), whence);
    if (at < 0) {
        forget_offset(handle);
        DOS_ERROR = error_for_errno(errno);
        return -1;
    }
    know_offset(handle, at);
    return at;
}

int CLOSE(int handle) {
    // Forgotten first, even if the close fails: the number may be reused.
    forget_offset(handle);
    if (close(handle) != 0) {
        DOS_ERROR = error_for_errno(errno);
        return -1;
    }
    return 0;
}

std::int64_t FILELENGTH(int handle) {
    struct stat st {};
    if (fstat(handle, &st) != 0) {
        DOS_ERROR = error_for_errno(errno);
        return -1;
    }
    return st.st_size;
}

}  // namespace dos

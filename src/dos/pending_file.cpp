#include "dos/pending_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "os/paths.h"
#include "dos/pending_names.h"

namespace dos {

bool unnamed_files_allowed = true;
int (*sync_written_file)(int fd) = fsync;

namespace {

// Fresh random names collide only when something is badly wrong.
constexpr int TRIES = 100;

int link_unnamed(int fd, int dir, const std::string& name) {
    char proc[40];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    if (linkat(AT_FDCWD, proc, dir, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    const int err = errno;
    // Without /proc, the kernel's own way, which may need a privilege.
    if (err == ENOENT && linkat(fd, "", dir, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
    return err;
}

}  // namespace

PendingFile::~PendingFile() { close_all(); }

void PendingFile::close_all() {
    if (!temp_.empty() && dir_ >= 0) unlinkat(dir_, temp_.c_str(), 0);
    temp_.clear();
    if (fd_ >= 0) close(fd_);
    if (dir_ >= 0) close(dir_);
    fd_ = dir_ = -1;
}

int PendingFile::open(const std::string& target) {
    close_all();
    const std::string dir = os::parent_dir(target);
    dir_ = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_ < 0) return errno;
    name_ = os::base_name(target);
    remove_abandoned(dir_);
    if (unnamed_files_allowed) {
        fd_ = openat(dir_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd_ >= 0) {
            // Held for the moment it may have a name of its own before the rename.
            flock(fd_, LOCK_EX | LOCK_NB);
            return 0;
        }
        // The file system (or an older kernel) has no unnamed files.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
    }
    return open_named();
}

int PendingFile::open_named() {
    for (int tries = 0; tries < TRIES; ++tries) {
        std::string temp = new_pending_name();
        const int fd = openat(dir_, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return errno;
        }
        // Another writer clearing the folder may have taken the file, still
        // unlocked, for an abandoned one: it removes it, so take another.
        const bool taken = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (taken || !names_file(dir_, temp, fd)) {
            close(fd);
            continue;
        }
        fd_ = fd;
        temp_ = std::move(temp);
        return 0;
    }
    return EEXIST;
}

// linkat never replaces a file: where the target exists the file takes a name
// of its own first and is renamed over it.
int PendingFile::place_unnamed() {
    int err = link_unnamed(fd_, dir_, name_);
    if (err != EEXIST) return err;
    for (int tries = 0; tries < TRIES; ++tries) {
        std::string temp = new_pending_name();
        err = link_unnamed(fd_, dir_, temp);
        if (err == EEXIST) continue;
        if (err) return err;
        temp_ = std::move(temp);
        return 0;
    }
    return EEXIST;
}

int PendingFile::commit(mode_t mode) {
    if (fd_ < 0) return EBADF;
    if (fchmod(fd_, mode & 0777) != 0 || sync_written_file(fd_) != 0) return errno;
    if (temp_.empty()) {
        if (const int err = place_unnamed()) return err;
    }
    if (!temp_.empty()) {
        if (renameat(dir_, temp_.c_str(), dir_, name_.c_str()) != 0) return errno;
        temp_.clear();
    }
    // Some file systems cannot sync a directory (EINVAL); the entry is theirs to keep.
    if (fsync(dir_) != 0 && errno != EINVAL) return errno;
    close_all();
    return 0;
}

}  // namespace dos

// A new file for a host path, written out of sight and put in place only when
// whole: however the writer ends (an error, SIGKILL, the power going), the
// target is either as it was or the whole new file, and no part-written file
// stays behind under a name.
//
//     PendingFile out;
//     if (int e = out.open(target)) ...;          // errno
//     if (int e = os::write_all(out.fd(), data, n)) ...;
//     if (int e = out.commit(0644)) ...;          // the target is now the new file
//
// The file is unnamed while written (O_TMPFILE). Where the file system has no
// unnamed files it is a hidden ".qx-copy-XXXXXX" beside the target, locked
// (flock) while its writer lives; each open() into a folder removes the ones
// whose writer is gone.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace dos {

// False makes every PendingFile take the way of file systems without unnamed
// files; tests clear it to exercise that way anywhere.
extern bool unnamed_files_allowed;

// What makes a written file's bytes durable before it takes its name (fsync);
// tests make it fail.
extern int (*sync_written_file)(int fd);

class PendingFile {
public:
    PendingFile() = default;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    // One never committed leaves nothing behind.
    ~PendingFile();

    // Starts the file in target's folder: 0, or the errno of what failed.
    int open(const std::string& target);
    // Where to write; valid between a successful open() and commit().
    int fd() const { return fd_; }
    // Gives the file mode's permission bits, makes it durable, puts it under
    // the target's name (replacing any file there) and makes that entry
    // durable: 0, or the errno of the step that failed.
    int commit(mode_t mode);

private:
    int open_named();
    int place_unnamed();
    void close_all();

    int dir_ = -1;
    int fd_ = -1;
    std::string name_;  // the target's name within dir_
    std::string temp_;  // the file's own name while it has one
};

}  // namespace dos

#include "names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "app/runner/working_dir.h"
#include "dos/files.h"
#include "dos/path.h"
#include "vyk/decompress/format.h"
#include "vyk/pager_settings.h"

namespace vykapp {

namespace {

// Restores the current directory a lookup from the root moved away from, so
// the names after it are taken where the user gave them.
class DirectoryKept {
  public:
    DirectoryKept() : fd_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~DirectoryKept() {
        if (fd_ < 0) return;
        if (fchdir(fd_) != 0) { /* the names after this one are then not found */
        }
        close(fd_);
    }
    DirectoryKept(const DirectoryKept&) = delete;
    DirectoryKept& operator=(const DirectoryKept&) = delete;

  private:
    int fd_;
};

// The matches of a DOS name, in the order the wildcard list gives them. A
// host path from the root is looked up in its own directory, whose matches
// are then host paths.
std::vector<vyk::NamedFile> dos_matches(const std::string& given) {
    std::vector<vyk::NamedFile> found;
    DirectoryKept kept;
    std::string pattern = given, host_dir;
    if (!given.empty() && given[0] == '/') {
        const std::size_t slash = given.rfind('/');
        host_dir = slash == 0 ? "/" : given.substr(0, slash);
        if (!app::enter_directory(host_dir)) return found;
        pattern = given.substr(slash + 1);
        if (host_dir != "/") host_dir += '/';
    }
    if (pattern.empty()) return found;
    std::string drive, dir;
    dos::FNSPLIT(pattern, &drive, &dir, nullptr, nullptr);
    // A match is a host entry, opened by its host name (which may hold bytes
    // DOS would read otherwise); only a drive on a floppy image keeps the DOS
    // name.
    std::optional<std::string> folder = host_dir;
    if (!drive.empty() || !dir.empty()) {
        folder = dos::host_path(drive + dir);
        if (folder && !folder->empty() && folder->back() != '/') *folder += '/';
        if (folder && !host_dir.empty() && folder->front() != '/') *folder = host_dir + *folder;
    }
    dos::ffblk block{};
    for (int flag = dos::FINDFIRST(pattern.c_str(), &block, 0); flag == 0;
         flag = dos::FINDNEXT(&block)) {
        vyk::NamedFile file;
        dos::FNMERGE(&file.shown, drive, dir, block.ff_name, "");
        if (folder) {
            file.path = *folder + block.ff_name;
            if (!host_dir.empty()) file.shown = file.path;
        } else {
            file.path = file.shown;
            file.dos_name = true;
        }
        found.push_back(std::move(file));
    }
    return found;
}

// A file whose first bytes say it is compressed, open for its decoding into
// a spool; -1 for any other, which is read as it is.
int compressed_file(const std::string& name) {
    if (!vyk::PAGER_SETTINGS.decompress) return -1;
    const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    unsigned char head[decompress::MAGIC_BYTES];
    const ssize_t got = pread(fd, head, sizeof head, 0);
    const auto format = got < 0 ? std::nullopt : decompress::format_of(head, static_cast<std::size_t>(got), true);
    if (format && *format != decompress::Format::none) return fd;
    close(fd);
    return -1;
}

}  // namespace

NamedFiles resolve_names(const std::vector<std::string>& names) {
    NamedFiles result;
    bool standard_input_taken = false;
    for (const std::string& name : names) {
        if (name == "-") {
            // One input cannot be read twice: a second - adds nothing.
            if (standard_input_taken) continue;
            standard_input_taken = true;
            const int fd = dup(STDIN_FILENO);
            if (fd < 0)
                result.problems.push_back(std::string("standard input: ") +
                                          std::strerror(errno));
            else
                result.files.push_back({{name, false, nullptr, STANDARD_INPUT}, fd});
            continue;
        }
        struct stat st {};
        if (stat(name.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) {
                result.problems.push_back(name + " is a directory");
            } else if (!S_ISREG(st.st_mode)) {
                // A FIFO's open waits for its writer, as a reader of it expects.
                const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
                if (fd < 0)
                    result.problems.push_back(name + ": " + std::strerror(errno));
                else
                    result.files.push_back({{name, false, nullptr, name}, fd});
            } else if (access(name.c_str(), R_OK) != 0) {
                result.problems.push_back(name + ": " + std::strerror(errno));
            } else {
                result.files.push_back({{name, false, nullptr, name}, compressed_file(name)});
            }
            continue;
        }
        std::vector<vyk::NamedFile> matches = dos_matches(name);
        if (matches.empty()) result.problems.push_back("no file matches " + name);
        // A match on a floppy image has no host file to decode from.
        for (vyk::NamedFile& m : matches) {
            const int fd = m.dos_name ? -1 : compressed_file(m.path);
            result.files.push_back({std::move(m), fd});
        }
    }
    return result;
}

}  // namespace vykapp

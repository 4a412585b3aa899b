#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "dos/commands.h"
#include "dos/drives.h"
#include "dos/files.h"
#include "dos/image.h"
#include "dos/owned_fd.h"
#include "dos/path.h"
#include "dos/pending_file.h"
#include "os/descriptors.h"
#include "os/paths.h"

namespace dos {

namespace {

constexpr char NONE_COPIED[] = "        0 file(s) copied\n";

// reading: the source failed, not the target.
using CopyError = os::ReadEnd;

CopyError copy_bytes(int in, int out) {
    return os::read_through(in, [out](const unsigned char* data, std::size_t size) {
        return os::write_all(out, data, size);
    });
}

// The target changes only once the copy is whole, so a failure, or the
// process killed, leaves any earlier target as it was and no part behind.
CopyError write_copy(int in, mode_t mode, const std::string& target) {
    PendingFile out;
    if (const int err = out.open(target)) return {err, false};
    if (const CopyError e = copy_bytes(in, out.fd()); e.err) return e;
    if (const int err = out.commit(mode)) return {err, false};
    return {};
}

std::string failure_text(const CopyError& e, const std::string& src, const std::string& dst) {
    if (e.reading) return "Read error - " + src + ": " + std::strerror(e.err);
    switch (e.err) {
        case ENOENT:
        case ENOTDIR:
            return "Path not found - " + dst;
        case EACCES:
        case EPERM:
        case EROFS:
            return "Access denied - " + dst;
        case ENOSPC:
        case EDQUOT:
            return "Insufficient disk space";
        case EISDIR:
            return "Cannot copy over a directory - " + dst;
        default:
            return "Unable to write " + dst + ": " + std::strerror(e.err);
    }
}

// Where the copy goes: into dst when it is a directory (under the source's
// name, matching an existing entry whatever its case), else dst itself.
std::string target_path(const std::string& dst_host, const std::string& name) {
    struct stat st{};
    if (stat(dst_host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return dst_host;
    return os::join(dst_host, match_entry(dst_host, name).value_or(name));
}

int refuse(const std::string& why) {
    say(why + "\n");
    say(NONE_COPIED);
    return -1;
}

int commit(int in, mode_t mode, const std::string& target, const std::string& src, const std::string& dst) {
    if (const CopyError e = write_copy(in, mode, target); e.err) return refuse(failure_text(e, src, dst));
    say("        1 file(s) copied\n");
    return 0;
}

// A file of an image comes from a private copy, so it is committed as any other.
int copy_from_image(const ImagePath& place, const std::string& src, const std::string& dst) {
    const auto entry = find_image_entry(place.image, place.parts);
    if (!entry || entry->directory) return refuse("File not found - " + src);
    std::string name;
    const OwnedFd in(extract_image_file(place.image, place.parts, &name));
    if (in.get() < 0) return refuse("Read error - " + src + ": the image " + place.image + " cannot be read");
    const auto dst_host = resolve_or_say(dst);
    if (!dst_host) return -1;
    return commit(in.get(), 0644, target_path(*dst_host, name), src, dst);
}

}  // namespace

int run_copy(const std::vector<std::string>& args) {
    if (!arguments_fit(args, 2)) return -1;
    const std::string& src = args[0];
    // Without a target DOS copies into the current directory.
    const std::string dst = args.size() > 1 ? args[1] : ".";
    if (const std::string why = write_protected(dst); !why.empty()) return refuse("Access denied - " + why);
    if (const auto place = image_path(src)) return copy_from_image(*place, src, dst);

    const auto src_host = resolve_or_say(src);
    if (!src_host) return -1;
    const OwnedFd in(open(src_host->c_str(), O_RDONLY | O_CLOEXEC));
    const int open_err = in.get() < 0 ? errno : 0;
    struct stat src_st{};
    if (in.get() < 0 || fstat(in.get(), &src_st) != 0 || !S_ISREG(src_st.st_mode)) {
        const bool denied = open_err == EACCES || open_err == EPERM;
        return refuse((denied ? "Access denied - " : "File not found - ") + src);
    }

    const auto dst_host = resolve_or_say(dst);
    if (!dst_host) return -1;
    const std::string target = target_path(*dst_host, os::base_name(*src_host));
    struct stat dst_st{};
    if (stat(target.c_str(), &dst_st) == 0 && dst_st.st_dev == src_st.st_dev &&
        dst_st.st_ino == src_st.st_ino)
        return refuse("File cannot be copied onto itself");
    return commit(in.get(), src_st.st_mode, target, src, dst);
}

}  // namespace dos

/*
 * Keeps one copy per image content, named by the SHA-256 of that content. working_copy() hashes
 * the image, makes the folder, and returns the copy of that name or has make_copy() write it. The
 * name stays that of the image even after the copy has been written to, so an existing copy is
 * taken as it is and not hashed again.
 */
#include "dos/working_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "dos/owned_fd.h"
#include "dos/pending_file.h"
#include "dos/sha256.h"
#include "os/descriptors.h"
#include "os/environment.h"

namespace dos {

namespace {

// The copy is written beside its final name and linked there only when
// whole: a copy cut short is never taken for one, and one that another run
// made meanwhile is kept, not replaced.
std::optional<std::string> make_copy(const std::string& image, const std::string& copy, std::string* why) {
    const OwnedFd in(open(image.c_str(), O_RDONLY | O_CLOEXEC));
    std::string temp = copy + ".XXXXXX";
    // mkostemp() puts the name it chose into temp itself. The file lies in the copy's own folder
    // because link() cannot cross file systems. Without an input no temporary file is made.
    const OwnedFd out(in.get() < 0 ? -1 : mkostemp(temp.data(), O_CLOEXEC));
    if (in.get() < 0 || out.get() < 0) {
        *why = std::strerror(errno);
        return std::nullopt;
    }
    const os::ReadEnd copied = os::read_through(in.get(), [&](const unsigned char* data, std::size_t size) {
        return os::write_all(out.get(), data, size);
    });
    // Sets errno for the case that the copying failed and the steps after it are skipped.
    errno = copied.err;
    // Mode and content are settled before link() gives the name, since working_copy() looks only
    // at whether the name exists. Where rename() would replace an existing copy, and the saves in
    // it, link() fails with EEXIST.
    const bool kept = copied.err == 0 && fchmod(out.get(), 0644) == 0 && sync_written_file(out.get()) == 0 &&
                      (link(temp.c_str(), copy.c_str()) == 0 || errno == EEXIST);
    // Taken before unlink(), which may change errno.
    const int err = errno;
    unlink(temp.c_str());
    if (!kept) {
        *why = std::strerror(err);
        return std::nullopt;
    }
    return copy;
}

}  // namespace

std::string content_hash(const std::string& path, std::string* why) {
    const OwnedFd in(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) {
        *why = std::strerror(errno);
        return {};
    }
    Sha256 digest(why);
    if (!digest.ready()) return {};
    const os::ReadEnd read = os::read_through(in.get(), [&](const unsigned char* data, std::size_t size) {
        // update() tells only success or failure, so EIO stands for its errors; read.reading below
        // tells them from those of the file.
        return digest.update(data, size) ? 0 : EIO;
    });
    std::string hex = read.err == 0 ? digest.hex() : std::string();
    if (hex.empty()) *why = read.reading ? std::strerror(read.err) : "SHA-256 failed";
    return hex;
}

std::string content_hash(const std::string& path) {
    std::string unused;
    return content_hash(path, &unused);
}

std::optional<std::string> working_copy(const std::string& image, std::string* why) {
    const auto base = os::xdg_quarrix_dir("XDG_DATA_HOME", ".local/share");
    if (!base) {
        *why = "neither XDG_DATA_HOME nor HOME is set";
        return std::nullopt;
    }
    const std::string hash = content_hash(image, why);
    if (hash.empty()) return std::nullopt;
    const std::string dir = *base + "/images";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        *why = ec.message();
        return std::nullopt;
    }
    const std::string copy = dir + "/" + hash + ".img";
    struct stat st {};
    if (stat(copy.c_str(), &st) == 0) return copy;
    return make_copy(image, copy, why);
}

}  // namespace dos

/*
 * Makes the random names pending files use and clears out the ones left behind. remove_abandoned
 * first collects the names of the right shape, then opens each file and tries its lock, deleting
 * it only when the lock is free. It depends on writers keeping their file locked for as long as it
 * has such a name.
 */
#include "dos/pending_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

namespace dos {

namespace {

// The same shape mkstemp gave these files, so that older leftovers go too.
constexpr std::string_view PREFIX = ".qx-copy-";
constexpr std::size_t RANDOM_LENGTH = 6;
constexpr std::string_view LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool is_letter_or_digit(char c) { return LETTERS.find(c) != std::string_view::npos; }

// The names are gathered before anything is deleted, so the folder does not change under readdir
// through this code's own doing. Opening "." anew gives the listing its own descriptor and read
// position; closedir closes that one and leaves the caller's dir open.
std::vector<std::string> pending_names_in(int dir) {
    std::vector<std::string> names;
    const int listing = openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return names;
    DIR* d = fdopendir(listing);
    if (!d) {
        close(listing);
        return names;
    }
    while (const dirent* e = readdir(d)) {
        if (is_pending_name(e->d_name)) names.emplace_back(e->d_name);
    }
    closedir(d);
    return names;
}

// Only a lock taken proves the writer gone; without one (locks unsupported,
// the file unreadable) the file stays.
void remove_if_abandoned(int dir, const std::string& name) {
    // O_NONBLOCK keeps a FIFO of that name from stalling the open, and O_NOFOLLOW refuses a
    // symbolic link.
    const int fd = openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st{};
    // The name is compared again after locking because, since the open, it may have been renamed
    // away or given to another file, which must not be deleted. Closing fd releases the lock.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        names_file(dir, name, fd)) {
        unlinkat(dir, name.c_str(), 0);
    }
    close(fd);
}

}  // namespace

std::string new_pending_name() {
    std::array<unsigned char, RANDOM_LENGTH> bytes{};
    // Without system randomness, the clock and process id seed a simple generator. Names may still
    // repeat, so a caller must create the file exclusively and retry.
    if (getentropy(bytes.data(), bytes.size()) != 0) {
        auto n = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
        n ^= static_cast<unsigned long long>(getpid()) << 32;
        for (unsigned char& b : bytes) {
            b = static_cast<unsigned char>(n);
            n = n * 6364136223846793005ULL + 1442695040888963407ULL;
            b ^= static_cast<unsigned char>(n >> 56);
        }
    }
    std::string name(PREFIX);
    // The remainder picks one of 62 characters: a byte of 200 gives index 14, "O".
    for (const unsigned char b : bytes) name += LETTERS[b % LETTERS.size()];
    return name;
}

// The length, 9 + 6 = 15, is tested first, so the iterator arithmetic below stays in range.
bool is_pending_name(std::string_view name) {
    return name.size() == PREFIX.size() + RANDOM_LENGTH && name.substr(0, PREFIX.size()) == PREFIX &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(PREFIX.size()), name.end(), is_letter_or_digit);
}

bool names_file(int dir, const std::string& name, int fd) {
    struct stat named{}, opened{};
    // Inode numbers are unique only within one device, so both must agree.
    return fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && fstat(fd, &opened) == 0 &&
           named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

void remove_abandoned(int dir) {
    for (const std::string& name : pending_names_in(dir)) remove_if_abandoned(dir, name);
}

}  // namespace dos

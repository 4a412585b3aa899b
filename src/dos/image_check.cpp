// Whether a file can stand as a drive: a FAT image that mtools reads, whole.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "dos/image.h"
#include "dos/mtools.h"

namespace dos {

namespace {

// The number before unit on minfo's line starting with label, 0 without one.
long long minfo_number(const std::string& info, const std::string& label) {
    std::istringstream lines(info);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with(label)) return std::atoll(line.c_str() + label.size());
    return 0;
}

// mtools names the drive it could not set up, which says nothing here.
std::string mtools_words(std::string message) {
    for (const char* noise : {"init :: ", "init: "})
        if (message.starts_with(noise)) message.erase(0, std::strlen(noise));
    return message.empty() ? "mtools cannot read it" : message;
}

}  // namespace

std::string image_problem(const std::string& image) {
    const int fd = open(image.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::strerror(errno);
    struct stat st {};
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    close(fd);
    if (!regular) return "not a floppy image: not a regular file";
    std::string info;
    const MtoolsRun run = run_mtools({"minfo", "-i", image, "::"}, &info);
    if (!run.started) return MTOOLS_MISSING;
    if (!run.ok()) return "not a FAT floppy image (" + mtools_words(run.message) + ")";
    long long sectors = minfo_number(info, "small size: ");
    if (sectors == 0) sectors = minfo_number(info, "big size: ");
    const long long whole = sectors * minfo_number(info, "sector size: ");
    if (st.st_size < whole)
        return "truncated: " + std::to_string(st.st_size) + " bytes of the " + std::to_string(whole) +
               " its boot sector gives";
    if (st.st_size > LARGEST_FLOPPY)
        return "larger than a floppy: " + std::to_string(st.st_size) + " bytes, where DOSBox mounts at most " +
               std::to_string(LARGEST_FLOPPY) + " (2.88 MB)";
    return {};
}

}  // namespace dos

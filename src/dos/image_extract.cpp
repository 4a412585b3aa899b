// Files of an image read from a private copy, so the viewer keeps its block
// reads and its seeks to any offset.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "dos/files.h"
#include "dos/image.h"
#include "dos/mtools.h"
#include "os/environment.h"

namespace dos {

namespace {

// An unlinked file in the temporary directory: gone when closed, whatever ends the program.
int anonymous_file() {
    const std::string where = os::temporary_dir();
    const int fd = open(where.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    std::string name = where + "/quarrix-XXXXXX";  // file systems without O_TMPFILE
    const int made = mkostemp(name.data(), O_CLOEXEC);
    if (made >= 0) unlink(name.c_str());
    return made;
}

}  // namespace

int extract_image_file(const std::string& image, const std::vector<std::string>& parts, std::string* name) {
    const auto entry = find_image_entry(image, parts);
    if (!entry) return -1;
    if (entry->directory) {
        DOS_ERROR = ERR_ACCESS_DENIED;  // what DOS says for a directory
        return -1;
    }
    const int fd = anonymous_file();
    if (fd < 0) {
        DOS_ERROR = ERR_TOO_MANY_OPEN;
        return -1;
    }
    std::vector<std::string> found(parts.begin(), parts.end() - 1);
    found.push_back(entry->name);
    const MtoolsRun run = run_mtools({"mtype", "-i", image, mtools_path(found)}, fd);
    struct stat st {};
    // A copy of another length is a file cut short by a damaged or truncated image.
    if (!run.ok() || fstat(fd, &st) != 0 || st.st_size != entry->size || lseek(fd, 0, SEEK_SET) != 0) {
        close(fd);
        DOS_ERROR = ERR_ACCESS_DENIED;
        return -1;
    }
    if (name) *name = entry->name;
    return fd;
}

}  // namespace dos

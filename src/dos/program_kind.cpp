/*
 * Sorts a file into host program, DOS program or neither by its name's ending and its first four
 * bytes. The host overload stats the file, reads its start and checks the execute bit; the image
 * overload has the file extracted to a descriptor and puts the same DOS test to it, so it never
 * yields a host program.
 */
#include "dos/program_kind.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "dos/image.h"
#include "dos/path.h"
#include "os/paths.h"

namespace dos {

namespace {

// The first four bytes of the file open at fd (closed here), fewer when it
// is shorter or unreadable.
std::string leading_bytes(int fd) {
    char buf[4];
    if (fd < 0) return {};
    ssize_t n;
    do n = read(fd, buf, sizeof buf);
    while (n < 0 && errno == EINTR);
    close(fd);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace

bool is_dos_program(const std::string& name, std::string_view head) {
    return has_dos_extension(name) || head.starts_with("MZ") || head.starts_with("ZM");
}

std::vector<std::string> program_names(const std::string& name) {
    std::vector<std::string> names{name};
    const auto last = name.find_last_of("\\/:");
    // The dot is sought only after the last separator or drive colon: "GAMES.OLD\PLAY" gets three
    // more names, "PLAY.EXE" none.
    if (name.find('.', last == std::string::npos ? 0 : last + 1) == std::string::npos) {
        for (const char* ext : {".COM", ".EXE", ".BAT"}) names.push_back(name + ext);
    }
    return names;
}

bool has_dos_extension(const std::string& host) {
    const std::string name = os::base_name(host);
    const auto dot = name.find_last_of('.');
    if (dot == std::string::npos) return false;
    const std::string_view ext = std::string_view(name).substr(dot);
    return same_name(ext, ".COM") || same_name(ext, ".EXE") || same_name(ext, ".BAT");
}

ProgramKind program_kind(const std::string& host) {
    struct stat st{};
    // Comes before the open below, which on a FIFO would wait for a writer.
    if (stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return ProgramKind::none;
    const std::string head = leading_bytes(open(host.c_str(), O_RDONLY | O_CLOEXEC));
    const std::string_view start = head;
    const bool host_format = start.starts_with("\177ELF") || start.starts_with("#!");
    // Without the execute bit this falls through to the DOS test, so a "#!" file named RUN.BAT is
    // then a DOS program.
    if (host_format && access(host.c_str(), X_OK) == 0) return ProgramKind::host;
    return is_dos_program(host, start) ? ProgramKind::dos : ProgramKind::none;
}

ProgramKind program_kind(const ImagePath& place) {
    std::string name;
    const std::string head = leading_bytes(extract_image_file(place.image, place.parts, &name));
    if (head.empty() && name.empty()) return ProgramKind::none;
    return is_dos_program(name, head) ? ProgramKind::dos : ProgramKind::none;
}

}  // namespace dos

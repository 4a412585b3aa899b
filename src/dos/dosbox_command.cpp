// Whether DOSBox would find the program a command line names, looked for
// before it starts: in DOSBox a name it cannot find is "Illegal command" on
// its own screen, and it ends well all the same.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "dos/dosbox.h"
#include "dos/image.h"
#include "dos/path.h"
#include "dos/program_kind.h"

namespace dos {

namespace {

// DOSBox 0.74's shell runs these itself, and its Z: drive, on its PATH,
// holds these programs; neither is on the loader's drives.
constexpr std::string_view SHELL_COMMANDS[] = {
    "ATTRIB", "CALL", "CD", "CHDIR", "CHOICE", "CLS", "COPY", "DEL", "DELETE", "DIR", "ECHO",
    "ERASE", "EXIT", "GOTO", "HELP", "IF", "LH", "LOADHIGH", "MD", "MKDIR", "PATH", "PAUSE",
    "RD", "REM", "REN", "RENAME", "RMDIR", "SET", "SHIFT", "SUBST", "TYPE", "VER",
};
constexpr std::string_view Z_PROGRAMS[] = {
    "AUTOEXEC.BAT", "BOOT.COM", "COMMAND.COM", "CONFIG.COM", "IMGMOUNT.COM", "INTRO.COM",
    "KEYB.COM", "LOADFIX.COM", "MEM.COM", "MIXER.COM", "MOUNT.COM", "RESCAN.COM",
};

bool is_shell_command(std::string_view name) {
    // "CD.." and "CD\" are CD with their argument.
    name = name.substr(0, name.find_first_of(".\\"));
    return std::any_of(std::begin(SHELL_COMMANDS), std::end(SHELL_COMMANDS),
                       [&](std::string_view c) { return same_name(c, name); });
}

bool has_letter(const std::string& name) {
    return name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
}

// A program of Z:, named bare (Z: is DOSBox's PATH) or on Z:.
bool is_on_z(const std::string& name) {
    std::string file = name;
    if (has_letter(name)) {
        if (std::toupper(static_cast<unsigned char>(name[0])) != 'Z') return false;
        file = name.substr(name.find_last_of("\\:") + 1);
    } else if (name.find('\\') != std::string::npos) {
        return false;
    }
    const std::vector<std::string> names = program_names(file);
    return std::any_of(names.begin(), names.end(), [](const std::string& n) {
        return std::any_of(std::begin(Z_PROGRAMS), std::end(Z_PROGRAMS),
                           [&](std::string_view p) { return same_name(p, n); });
    });
}

// The program's name: the line's first word, up to what DOS ends it at.
std::string command_name(const std::string& line) {
    const auto start = line.find_first_not_of(" \t@");
    if (start == std::string::npos) return {};
    return line.substr(start, line.find_first_of(" \t/<>|=,;", start) - start);
}

// The name as a full DOS path from the prompt's place: a drive's current
// directory is its root, but for the drive the prompt is on.
std::string full_path(const std::string& name, const DosLocation& here) {
    const char letter = has_letter(name) ? static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])))
                                         : here.letter;
    std::string rest = has_letter(name) ? name.substr(2) : name;
    if (rest.empty() || rest.front() != '\\')
        rest = (letter == here.letter ? here.directory : std::string()) + "\\" + rest;
    return std::string(1, letter) + ":" + rest;
}

bool is_file(const std::string& dos_path) {
    if (const auto place = image_path(dos_path)) {
        const auto entry = find_image_entry(place->image, place->parts);
        return entry && !entry->directory;
    }
    const auto host = host_path(dos_path);
    struct stat st {};
    return host && stat(host->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string missing_program(const DosboxSetup& setup, const std::string& line) {
    const std::string name = command_name(line);
    if (name.empty() || is_shell_command(name)) return {};
    if (name.size() == 2 && has_letter(name)) return {};  // a change of drive
    if (is_on_z(name)) return {};
    const auto mounted = [&](char letter) {
        return letter == 'Z' || std::any_of(setup.drives.begin(), setup.drives.end(),
                                            [&](const MountedDrive& d) { return d.letter == letter; });
    };
    const DosLocation here = prompt_location(setup);
    if (!mounted(here.letter)) return {};  // the prompt's own call says its drive is not there
    const std::string path = full_path(name, here);
    if (!mounted(path[0])) return name + ": no such DOS program (DOSBox has no drive " + path.substr(0, 2) + ")";
    const std::vector<std::string> names = program_names(path);
    const bool found = std::any_of(names.begin(), names.end(), [](const std::string& n) {
        return has_dos_extension(n) && is_file(n);
    });
    if (found) return {};
    const std::string where = path.substr(0, std::max<std::size_t>(path.find_last_of('\\'), 3));
    return name + ": no such DOS program (no .COM, .EXE or .BAT file of that name in " + where + ")";
}

}  // namespace dos

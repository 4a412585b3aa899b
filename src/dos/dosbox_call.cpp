#include "dos/dosbox_call.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace dos {

namespace {

bool is_control(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

// DOSBox sees a host name as the same DOS name only when it is a short name
// of ASCII characters already; a longer one gets a made-up alias we cannot
// know beforehand, and it finds no directory by a name with other bytes.
bool short_dos_name(std::string_view name) {
    const auto dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view ext =
        dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3 ||
        ext.find('.') != std::string_view::npos)
        return false;
    if (dot != std::string_view::npos && ext.empty()) return false;
    constexpr std::string_view forbidden = " \"*+,./:;<=>?[\\]|";
    auto valid = [&](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return !is_control(c) && c < 0x80 && forbidden.find(ch) == std::string_view::npos;
    };
    return std::all_of(base.begin(), base.end(), valid) &&
           std::all_of(ext.begin(), ext.end(), valid);
}

// The DOS directory ("\GAMES\QUARRX", "" for the root) that host directory
// dir is on a drive mounted from root; nullopt when it is not on it or has no
// DOS name DOSBox would know.
std::optional<std::string> dos_directory_on(const std::string& root, const std::string& dir) {
    std::string_view rest = dir;
    if (root == "/") {
        rest.remove_prefix(1);
    } else if (dir == root) {
        rest = {};
    } else if (dir.size() > root.size() && dir.starts_with(root) && dir[root.size()] == '/') {
        rest.remove_prefix(root.size() + 1);
    } else {
        return std::nullopt;
    }
    std::string dos;
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (!short_dos_name(part)) return std::nullopt;
        dos += '\\';
        dos += part;
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    // DOS keeps at most 63 characters of a current directory.
    if (dos.size() > 63) return std::nullopt;
    return dos;
}

// The letter for the current directory when no drive holds it: A:, the disk
// it stands for, else the first free letter after C:.
std::optional<char> free_letter(const DosboxSetup& setup) {
    auto is_free = [&](char letter) {
        if (setup.taken.find(letter) != std::string::npos) return false;
        return std::none_of(setup.drives.begin(), setup.drives.end(),
                            [&](const MountedDrive& d) { return d.letter == letter; });
    };
    if (is_free('A')) return 'A';
    for (char letter = 'D'; letter <= 'Z'; ++letter)
        if (is_free(letter)) return letter;
    return std::nullopt;
}

DosboxCall refused(std::string why) {
    DosboxCall call;
    call.refusal = std::move(why);
    return call;
}

// Why a quoted mount argument would not give DOSBox exactly this host
// directory, short enough for one screen line; "" when it would.
std::string unmountable_because(const std::string& root) {
    if (root.empty() || root.front() != '/') return "is not absolute";
    if (root.find('"') != std::string::npos) return "has a quote (\")";
    if (std::any_of(root.begin(), root.end(),
                    [](char c) { return is_control(static_cast<unsigned char>(c)); }))
        return "has a control character";
    if (root.size() > DOSBOX_LONGEST_ROOT)
        return "is over " + std::to_string(DOSBOX_LONGEST_ROOT) + " bytes";
    return {};
}

}  // namespace

bool mountable(const std::string& root) { return unmountable_because(root).empty(); }

std::string batch_line(const std::string& line) {
    std::string out;
    for (const char c : line) {
        out += c;
        if (c == '%') out += '%';  // or the batch file would expand a variable
    }
    return out;
}

std::optional<DosLocation> dosbox_location(const std::vector<MountedDrive>& drives,
                                           const std::string& dir) {
    std::optional<DosLocation> found;
    std::size_t deepest = 0;
    for (const MountedDrive& d : drives) {
        if (d.image) continue;  // an image holds no host directory
        const auto on = dos_directory_on(d.root, dir);
        if (on && (!found || d.root.size() > deepest))
            found = DosLocation{d.letter, *on}, deepest = d.root.size();
    }
    return found;
}

namespace {

// What stands in the way of any command line in DOSBox, or "".
std::string cannot_run(const DosboxSetup& setup, const std::string& line) {
    // Without one, SDL falls back to drawing text art on standard output,
    // which is the log: DOSBox would wait unseen for keys it never gets.
    if (!setup.can_show)
        return "DOSBox needs a window: set DISPLAY, or SDL_VIDEODRIVER for another video driver";
    if (!setup.problem.empty()) return setup.problem;
    if (std::any_of(line.begin(), line.end(),
                    [](char c) { return c != '\t' && is_control(static_cast<unsigned char>(c)); }))
        return "DOSBox cannot take a command line holding a control character";
    return {};
}

// The mounts, the current drive and directory, then the commands that
// follow; refused when a mount cannot be quoted or DOSBox would drop some.
// extra is the letter of a mount made for the disk alone.
DosboxCall call_with(const DosboxSetup& setup, const std::vector<MountedDrive>& mounts,
                     const DosLocation& current, std::optional<char> extra,
                     const std::vector<std::string>& then) {
    std::vector<std::string> commands;
    for (const MountedDrive& d : mounts) {
        if (const std::string why = unmountable_because(d.root); !why.empty()) {
            const std::string what = extra != d.letter ? std::string(1, d.letter) + ":"
                                     : setup.cwd_image ? std::string("the disk's working copy")
                                                       : std::string("the current directory");
            return refused("Cannot mount " + what + " in DOSBox: its path " + why);
        }
        std::string mount = std::string(d.image ? "imgmount " : "mount ") + d.letter + " \"" + d.root + "\"";
        if (d.image || d.letter == 'A' || d.letter == 'B') mount += " -t floppy";
        commands.push_back(mount);
    }
    commands.push_back(std::string(1, current.letter) + ":");
    if (!current.directory.empty()) commands.push_back("cd " + current.directory);
    commands.insert(commands.end(), then.begin(), then.end());
    if (commands.size() > DOSBOX_MOST_COMMANDS)
        return refused("Too many drives for DOSBox to mount: set fewer QX_DRIVE_ variables");

    DosboxCall call;
    call.argv = {setup.emulator, "-noautoexec"};
    if (!setup.video_driver.empty()) call.environment = {"SDL_VIDEODRIVER=" + setup.video_driver};
    for (const std::string& c : commands) {
        call.argv.push_back("-c");
        call.argv.push_back(batch_line(c));
    }
    return call;
}

// The drive the disk is on: the deepest holding the current directory under
// DOS names, or, for an image disk, a drive that is that image.
std::optional<DosLocation> disk_location(const DosboxSetup& setup) {
    if (!setup.cwd_image) return dosbox_location(setup.drives, setup.cwd);
    for (const MountedDrive& d : setup.drives)
        if (d.image && d.root == setup.cwd) return DosLocation{d.letter, ""};
    return std::nullopt;
}

}  // namespace

DosboxCall dosbox_call(const DosboxSetup& setup, const std::string& line) {
    if (std::string why = cannot_run(setup, line); !why.empty()) return refused(std::move(why));
    if (setup.cwd.empty() || setup.cwd.front() != '/')
        return refused("The current directory cannot be found");

    if (const auto home = disk_location(setup))
        return call_with(setup, setup.drives, *home, std::nullopt, {line, "exit"});
    const auto letter = free_letter(setup);
    if (!letter) return refused("No drive letter is free for the current directory in DOSBox");
    std::vector<MountedDrive> mounts = setup.drives;
    mounts.push_back({*letter, setup.cwd, setup.cwd_image});
    std::sort(mounts.begin(), mounts.end(),
              [](const MountedDrive& a, const MountedDrive& b) { return a.letter < b.letter; });
    return call_with(setup, mounts, {*letter, ""}, *letter, {line, "exit"});
}

DosboxCall dosbox_prompt_call(const DosboxSetup& setup, const std::string& line) {
    if (std::string why = cannot_run(setup, line); !why.empty()) return refused(std::move(why));
    const bool has_c = std::any_of(setup.drives.begin(), setup.drives.end(),
                                   [](const MountedDrive& d) { return d.letter == 'C'; });
    if (!has_c)
        return refused("C: is not there for DOSBox: set QX_DRIVE_C to a directory, or HOME");
    std::vector<std::string> then;
    if (!line.empty()) then = {line, "exit"};
    return call_with(setup, setup.drives, prompt_location(setup), std::nullopt, then);
}

DosLocation prompt_location(const DosboxSetup& setup) {
    // Started inside a drive, the prompt is there, as DOSBox itself starts
    // where it is told; anywhere else it is at C:'s root.
    std::optional<DosLocation> here;
    if (!setup.cwd_image && !setup.cwd.empty() && setup.cwd.front() == '/')
        here = dosbox_location(setup.drives, setup.cwd);
    return here.value_or(DosLocation{'C', ""});
}

}  // namespace dos

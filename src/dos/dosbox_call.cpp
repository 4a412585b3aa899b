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

DosboxCall dosbox_call(const DosboxSetup& setup, const std::string& line) {
    // Without one, SDL falls back to drawing text art on standard output,
    // which is the log: DOSBox would wait unseen for keys it never gets.
    if (!setup.can_show)
        return refused(
            "DOSBox needs a window: set DISPLAY, or SDL_VIDEODRIVER for another video driver");
    if (!setup.problem.empty()) return refused(setup.problem);
    if (setup.cwd.empty() || setup.cwd.front() != '/')
        return refused("The current directory cannot be found");
    if (std::any_of(line.begin(), line.end(),
                    [](char c) { return c != '\t' && is_control(static_cast<unsigned char>(c)); }))
        return refused("DOSBox cannot take a command line holding a control character");

    // The deepest drive that holds the current directory under a DOS name.
    const MountedDrive* home = nullptr;
    std::string home_dir;
    for (const MountedDrive& d : setup.drives) {
        // An image holds only itself: the disk is on it when it is that image.
        if (d.image || setup.cwd_image) {
            if (d.image && setup.cwd_image && d.root == setup.cwd && !home) home = &d;
            continue;
        }
        const auto dir = dos_directory_on(d.root, setup.cwd);
        if (dir && (!home || d.root.size() > home->root.size())) home = &d, home_dir = *dir;
    }
    std::vector<MountedDrive> mounts = setup.drives;
    char current;
    if (home) {
        current = home->letter;
    } else {
        const auto letter = free_letter(setup);
        if (!letter) return refused("No drive letter is free for the current directory in DOSBox");
        current = *letter;
        mounts.push_back({current, setup.cwd, setup.cwd_image});
        std::sort(mounts.begin(), mounts.end(),
                  [](const MountedDrive& a, const MountedDrive& b) { return a.letter < b.letter; });
    }

    std::vector<std::string> commands;
    for (const MountedDrive& d : mounts) {
        if (const std::string why = unmountable_because(d.root); !why.empty()) {
            const std::string what = home || d.letter != current ? std::string(1, d.letter) + ":"
                                     : setup.cwd_image           ? std::string("the disk's working copy")
                                                                 : std::string("the current directory");
            return refused("Cannot mount " + what + " in DOSBox: its path " + why);
        }
        std::string mount = std::string(d.image ? "imgmount " : "mount ") + d.letter + " \"" + d.root + "\"";
        if (d.image || d.letter == 'A' || d.letter == 'B') mount += " -t floppy";
        commands.push_back(mount);
    }
    commands.push_back(std::string(1, current) + ":");
    if (!home_dir.empty()) commands.push_back("cd " + home_dir);
    commands.push_back(line);
    commands.push_back("exit");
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

}  // namespace dos

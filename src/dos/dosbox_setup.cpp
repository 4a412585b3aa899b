#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "dos/dosbox.h"
#include "dos/drives.h"
#include "dos/path.h"
#include "dos/working_copy.h"

namespace dos {

namespace {

// Mounting the resolved directory lets a drive be found holding the current
// directory however either was reached.
std::string resolved(const std::string& dir) {
    std::error_code ec;
    auto path = std::filesystem::canonical(dir, ec);
    if (ec) path = std::filesystem::absolute(dir, ec).lexically_normal();
    std::string s = path.string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

bool is_directory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// SDL's text-art drivers draw on standard output, which is the log: DOSBox
// would wait there unseen for keys it never gets.
bool draws_text_art(const char* driver) {
    return driver && (std::strcmp(driver, "caca") == 0 || std::strcmp(driver, "aalib") == 0);
}

}  // namespace

DosboxSetup dosbox_setup() {
    DosboxSetup setup;
    setup.emulator = is_set("QX_DOSBOX") ? std::getenv("QX_DOSBOX") : "dosbox";
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string var = std::string("QX_DRIVE_") + letter;
        if (is_set(var.c_str())) setup.taken += letter;
        const auto root = drive_root(letter);
        if (root && is_directory(*root)) setup.drives.push_back({letter, resolved(*root)});
    }
    for (const ImageDrive& d : image_drives()) {
        std::string why;
        const auto copy = working_copy(d.image, &why);
        if (!copy) {
            setup.problem = "Cannot make DOSBox a working copy of " + d.image + ": " + why;
        } else if (d.letter) {
            setup.drives.push_back({d.letter, *copy, true});
            std::sort(setup.drives.begin(), setup.drives.end(),
                      [](const MountedDrive& a, const MountedDrive& b) { return a.letter < b.letter; });
        } else {
            setup.cwd = *copy;
            setup.cwd_image = true;
        }
    }
    setup.can_show = (is_set("DISPLAY") || is_set("WAYLAND_DISPLAY") || is_set("SDL_VIDEODRIVER")) &&
                     !draws_text_art(std::getenv("SDL_VIDEODRIVER"));
    // Told which, SDL reports a window system it cannot reach and DOSBox says
    // so, where on its own it would fall back to text art in the log.
    if (!is_set("SDL_VIDEODRIVER") && is_set("DISPLAY")) setup.video_driver = "x11";
    else if (!is_set("SDL_VIDEODRIVER") && is_set("WAYLAND_DISPLAY")) setup.video_driver = "wayland";
    std::error_code ec;
    if (!setup.cwd_image) setup.cwd = std::filesystem::current_path(ec).string();
    return setup;
}

std::string dosbox_log_path() {
    auto base = xdg_quarrix_dir("XDG_STATE_HOME", ".local/state");
    return base ? *base + "/dosbox.log" : std::string();
}

}  // namespace dos

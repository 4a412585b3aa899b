#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "dos/dosbox.h"
#include "dos/drives.h"
#include "dos/path.h"
#include "dos/working_copy.h"
#include "os/environment.h"
#include "os/paths.h"

namespace dos {

namespace {

// Mounting the resolved directory lets a drive be found holding the current
// directory however either was reached.
std::string resolved(const std::string& dir) {
    std::error_code ec;
    auto path = std::filesystem::canonical(dir, ec);
    if (ec) path = std::filesystem::absolute(dir, ec).lexically_normal();
    return os::without_trailing_slashes(path.string());
}

// SDL's text-art drivers draw on standard output, which is the log: DOSBox
// would wait there unseen for keys it never gets.
bool draws_text_art(const char* driver) {
    return driver && (std::strcmp(driver, "caca") == 0 || std::strcmp(driver, "aalib") == 0);
}

}  // namespace

DosboxSetup dosbox_setup() {
    DosboxSetup setup;
    const char* emulator = os::setting("QX_DOSBOX");
    setup.emulator = emulator ? emulator : "dosbox";
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (drive_setting(letter)) setup.taken += letter;
        const auto root = drive_root(letter);
        if (root && os::is_directory(*root)) setup.drives.push_back({letter, resolved(*root)});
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
    const char* video = os::setting("SDL_VIDEODRIVER");
    setup.can_show = (os::is_set("DISPLAY") || os::is_set("WAYLAND_DISPLAY") || video) && !draws_text_art(video);
    // Told which, SDL reports a window system it cannot reach and DOSBox says
    // so, where on its own it would fall back to text art in the log.
    if (!video && os::is_set("DISPLAY")) setup.video_driver = "x11";
    else if (!video && os::is_set("WAYLAND_DISPLAY")) setup.video_driver = "wayland";
    std::error_code ec;
    if (!setup.cwd_image) setup.cwd = std::filesystem::current_path(ec).string();
    return setup;
}

std::string dosbox_log_path() {
    auto base = os::xdg_quarrix_dir("XDG_STATE_HOME", ".local/state");
    return base ? *base + "/dosbox.log" : std::string();
}

}  // namespace dos

#include "dos/drives.h"

#include <cctype>

#include "dos/image.h"
#include "dos/path.h"
#include "os/paths.h"

namespace dos {

namespace {

// Set once from the command line, before any service runs.
std::string& disk_image_slot() {
    static std::string image;
    return image;
}

// The image drive letter stands for, "" when it is none. Only a setting
// names an image: C:'s default is a folder, and is not made here.
std::string image_of(char letter) {
    if (letter == 0) return disk_image();
    if (letter < 'A' || letter > 'Z') return {};
    const char* root = drive_setting(letter);
    return root && os::is_regular_file(root) ? std::string(root) : std::string();
}

}  // namespace

void use_disk_image(const std::string& image) { disk_image_slot() = image; }

const std::string& disk_image() { return disk_image_slot(); }

std::optional<ImagePath> image_path(std::string_view dos_path) {
    ImagePath place;
    if (dos_path.size() >= 2 && dos_path[1] == ':') {
        place.letter = static_cast<char>(std::toupper(static_cast<unsigned char>(dos_path[0])));
        dos_path.remove_prefix(2);
    }
    place.image = image_of(place.letter);
    if (place.image.empty()) return std::nullopt;
    place.parts = components(dos_path, DotDot::within_root);
    return place;
}

std::vector<ImageDrive> image_drives() {
    std::vector<ImageDrive> drives;
    // An image that is both the disk and a letter's drive is listed twice.
    if (!disk_image().empty()) drives.push_back({0, disk_image()});
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        if (std::string image = image_of(letter); !image.empty()) drives.push_back({letter, image});
    return drives;
}

std::string image_drives_problem() {
    for (const ImageDrive& d : image_drives())
        if (const std::string why = image_problem(d.image); !why.empty()) return d.image + ": " + why;
    return {};
}

std::string write_protected(std::string_view dos_path) {
    const auto place = image_path(dos_path);
    if (!place) return {};
    const std::string drive = place->letter ? std::string("drive ") + place->letter + ":" : "the disk";
    return drive + " is a floppy image (" + place->image + "), which is only read";
}

}  // namespace dos

// Which drives are floppy images. A drive is a host folder or a FAT image:
// the disk (the drive of a path without a letter) is the current directory
// unless an image was made the disk, and a QX_DRIVE_X that names a file makes
// X: that image.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// Makes image the disk; "" makes the current directory the disk again.
void use_disk_image(const std::string& image);
// The image that is the disk, "" when the disk is the current directory.
const std::string& disk_image();

// A DOS path on an image drive.
struct ImagePath {
    char letter = 0;                 // its drive, 0 for the disk
    std::string image;               // the image file
    std::vector<std::string> parts;  // the components from the root ("." and ".." applied)
};

// The image place of a DOS path, or nullopt when its drive is no image.
std::optional<ImagePath> image_path(std::string_view dos_path);

struct ImageDrive {
    char letter;        // 0 for the disk
    std::string image;  // as given
};
// Every drive that is an image: the disk first, then by letter.
std::vector<ImageDrive> image_drives();

// The first image drive that cannot be used, told in one line as
// "IMAGE: why"; "" when all can.
std::string image_drives_problem();

// Why nothing can be written at the DOS path, when its drive is an image
// (the loader only reads those): "drive C: is a floppy image (...), which is
// only read"; "" otherwise.
std::string write_protected(std::string_view dos_path);

}  // namespace dos

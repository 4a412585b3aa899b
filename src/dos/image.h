// A FAT floppy image as a drive, read through mtools. Names are DOS short
// names in code page 437, as DOS programs on the disk see them; the image is
// only ever read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dos {

struct ImageEntry {
    std::string name;  // "NAME.EXT", upper case
    bool directory = false;
    std::int64_t size = 0;
    std::uint16_t time = 0, date = 0;  // DOS packed time and date
};

// The entries of directory dir (its components from the root) on image, in
// the image's own order, without "." and ".." (and without hidden and system
// files unless hidden_too). nullopt with
// DOS_ERROR set: 3 when dir is no directory there, 5 when the image cannot be
// read.
std::optional<std::vector<ImageEntry>> list_image_directory(const std::string& image,
                                                            const std::vector<std::string>& dir,
                                                            bool hidden_too = false);

// The entry the components name on image, its case as on the image (each
// component matched ignoring case); nullopt with DOS_ERROR 2 or 3 when there
// is none, 5 when the image cannot be read. No components: none (the root
// has no entry).
std::optional<ImageEntry> find_image_entry(const std::string& image,
                                           const std::vector<std::string>& parts);

// A private copy of the file the components name on image: an unlinked
// temporary file, open for reading at its start; -1 with DOS_ERROR set.
// name, when given, receives the file's name as the image has it.
int extract_image_file(const std::string& image, const std::vector<std::string>& parts,
                       std::string* name = nullptr);

// The largest floppy, 2.88 MB. DOSBox mounts an image as a floppy only up to
// this size, and ends well after refusing a larger one, with nothing run.
inline constexpr long long LARGEST_FLOPPY = 2'949'120;

// Why image cannot be used as a drive ("" when it can): it cannot be read,
// mtools is missing, mtools does not take it for a FAT image (in mtools' own
// words), it is shorter than its boot sector says, or larger than a floppy.
std::string image_problem(const std::string& image);

// The path mtools takes for the components: "::/QUARRX/QUARRX.EXE", the
// names in UTF-8.
std::string mtools_path(const std::vector<std::string>& parts);

// A name as mtools prints it (UTF-8) in code page 437; nullopt when a
// character has no place in it.
std::optional<std::string> cp437_name(const std::string& utf8);

}  // namespace dos

// The per-user copy of a floppy image that DOSBox mounts. DOSBox opens an
// image for writing and the game saves into it, while the user's own image is
// never written: each image's content at its first use names a copy of its
// own under ${XDG_DATA_HOME:-$HOME/.local/share}/quarrix/images/, kept from
// run to run so that saves last. A changed image gets a new copy; none is
// ever thrown away.
#pragma once

#include <optional>
#include <string>

namespace dos {

// The working copy of image, made when there is none yet; nullopt with *why
// set when it cannot be made.
std::optional<std::string> working_copy(const std::string& image, std::string* why);

// The SHA-256 of the file's content in hexadecimal, or "" when it cannot be
// read or hashed (*why says which).
std::string content_hash(const std::string& path, std::string* why);
std::string content_hash(const std::string& path);

}  // namespace dos

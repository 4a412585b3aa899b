/*
 * Finds the console font's file and hands its bytes to decode_font. font_path picks the path from
 * QX_FONT or the default, and load_font reads the file with a size limit. Each failure becomes one
 * line that ends in the same hint on where fonts come from.
 */
#include "font_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace con::win {

namespace {

constexpr std::size_t MAX_FILE_BYTES = 1u << 20;
constexpr const char* WHERE_FROM = " (the default font comes with Debian's console-data package; QX_FONT names another)";

}  // namespace

std::string default_font_path() { return std::string(FONT_FOLDER) + "/" + DEFAULT_FONT; }

std::string font_path() {
    const char* named = std::getenv("QX_FONT");
    // An empty QX_FONT counts as unset.
    if (!named || !*named) return default_font_path();
    if (std::strchr(named, '/')) return named;
    return std::string(FONT_FOLDER) + "/" + named;
}

bool load_font(const std::string& path, Font* font, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read the font " + path + ": " + std::strerror(errno) + WHERE_FROM;
        return false;
    }
    // A bounded read, so a device or a huge file named by mistake cannot hold the start up.
    std::vector<std::uint8_t> bytes(MAX_FILE_BYTES + 1);
    // Asking for one byte past the limit tells a file that is too large from one of exactly 1 MiB.
    // A shorter file sets failbit and eofbit, not badbit, so bad() below means a read error.
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) {
        *error = "cannot read the font " + path + WHERE_FROM;
        return false;
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > MAX_FILE_BYTES) {
        *error = "the font " + path + " cannot be used: it is larger than any console font" + WHERE_FROM;
        return false;
    }
    // An empty string means the font was decoded.
    if (std::string why = decode_font(bytes.data(), bytes.size(), font); !why.empty()) {
        *error = "the font " + path + " cannot be used: " + why + WHERE_FROM;
        return false;
    }
    return true;
}

}  // namespace con::win

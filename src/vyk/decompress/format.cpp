#include "vyk/decompress/format.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace decompress {

namespace {

struct Magic {
    Format format;
    std::string_view bytes;
};

using namespace std::string_view_literals;

// bzip2's level digit sits at byte 3 (matched apart); its stream goes on with
// a block or, when empty, its end.
constexpr std::array<Magic, 5> MAGICS{{
    {Format::gzip, "\x1f\x8b"sv},
    {Format::xz, "\xfd" "7zXZ\0"sv},
    {Format::zstd, "\x28\xb5\x2f\xfd"sv},
    {Format::bzip2, "BZh?\x31\x41\x59\x26\x53\x59"sv},
    {Format::bzip2, "BZh?\x17\x72\x45\x38\x50\x90"sv},
}};

constexpr std::size_t BZIP2_LEVEL_AT = 3;

bool byte_fits(const Magic& magic, std::size_t i, unsigned char c) {
    if (magic.format == Format::bzip2 && i == BZIP2_LEVEL_AT) return c >= '1' && c <= '9';
    return static_cast<unsigned char>(magic.bytes[i]) == c;
}

// How many of the head's bytes agree with the magic, up to its length.
std::size_t agreeing(const Magic& magic, const unsigned char* head, std::size_t size) {
    const std::size_t n = std::min(size, magic.bytes.size());
    std::size_t i = 0;
    while (i < n && byte_fits(magic, i, head[i])) ++i;
    return i;
}

}  // namespace

std::optional<Format> format_of(const unsigned char* head, std::size_t size, bool whole) {
    bool undecided = false;
    for (const Magic& magic : MAGICS) {
        const std::size_t n = agreeing(magic, head, size);
        if (n == magic.bytes.size()) return magic.format;
        if (n == size && !whole) undecided = true;
    }
    if (undecided) return std::nullopt;
    return Format::none;
}

const char* library_of(Format format) {
    switch (format) {
        case Format::gzip: return QX_ZLIB_LIBRARY;
        case Format::xz: return QX_LZMA_LIBRARY;
        case Format::zstd: return QX_ZSTD_LIBRARY;
        case Format::bzip2: return QX_BZ2_LIBRARY;
        case Format::none: break;
    }
    return "";
}

}  // namespace decompress

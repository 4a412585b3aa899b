// Build-time tool: png_pixels IN.png OUT.cpp writes the pixels of an 8-bit
// RGBA PNG as the C++ source of icon_pixels.h, so the window carries the
// desktop's icon without an image library at run time.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Image {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint32_t> argb;  // row by row, 0xAARRGGBB
};

constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t CHANNELS = 4;
// Large enough for any icon, small enough that a broken header cannot ask
// for gigabytes.
constexpr std::uint32_t MOST_SIDE = 1024;

// PNG stores its numbers with the highest byte first; building them by shifts works on a host of
// either byte order.
std::uint32_t big_endian(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Picks whichever of left (a), above (b) and above left (c) lies nearest to a + b - c, with ties
// going to a, then b. For 10, 20 and 15 the estimate is 15, the distances are 5, 5 and 0, and the
// result is 15.
int paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Undoes each row's filter in place; rows holds (1 + row bytes) per row.
bool unfilter(std::vector<unsigned char>& rows, std::size_t row_bytes, std::string* error) {
    // Each row starts with a byte that names its filter, ahead of the pixel bytes.
    const std::size_t stride = 1 + row_bytes;
    for (std::size_t at = 0; at < rows.size(); at += stride) {
        unsigned char* row = &rows[at + 1];
        const unsigned char* above = at ? &rows[at - stride + 1] : nullptr;
        const int filter = rows[at];
        for (std::size_t i = 0; i < row_bytes; ++i) {
            // a is the same channel of the pixel to the left, four bytes back. Both a and the row
            // above must already be restored, so rows run top down and bytes left to right.
            // Neighbours outside the picture count as 0.
            const int a = i >= CHANNELS ? row[i - CHANNELS] : 0, b = above ? above[i] : 0,
                      c = above && i >= CHANNELS ? above[i - CHANNELS] : 0;
            int predicted = 0;
            switch (filter) {
                case 0:
                    break;
                case 1:
                    predicted = a;
                    break;
                case 2:
                    predicted = b;
                    break;
                case 3:
                    // The sum is made in int, so it does not wrap at 256: 200 and 100 give 150.
                    predicted = (a + b) / 2;
                    break;
                case 4:
                    predicted = paeth(a, b, c);
                    break;
                default:
                    *error = "unknown row filter " + std::to_string(filter);
                    return false;
            }
            // Filters work modulo 256, which the cast provides: 250 + 10 is stored as 4.
            row[i] = static_cast<unsigned char>(row[i] + predicted);
        }
    }
    return true;
}

// Walks the chunks up to IEND, collecting the compressed data, then inflates it, undoes the
// filters and packs the pixels. On false *image may be partly filled.
bool decode(const std::vector<unsigned char>& file, Image* image, std::string* error) {
    if (file.size() < sizeof SIGNATURE ||
        !std::equal(SIGNATURE, SIGNATURE + sizeof SIGNATURE, file.begin())) {
        *error = "not a PNG file";
        return false;
    }
    std::vector<unsigned char> compressed;
    bool ended = false;
    for (std::size_t at = sizeof SIGNATURE; !ended;) {
        // A chunk is 12 bytes besides its data: length, type and CRC, four each. The first test
        // makes sure the length can be read before the second reads it. Subtracting from the size,
        // instead of adding to at, keeps a huge length from overflowing. A file without IEND ends
        // up here too.
        if (file.size() - at < 12 || file.size() - at - 12 < big_endian(&file[at])) {
            *error = "the file ends inside a chunk";
            return false;
        }
        const std::uint32_t length = big_endian(&file[at]);
        const unsigned char* type = &file[at + 4];
        const unsigned char* data = type + 4;
        // The CRC covers the type and the data, but not the length.
        if (crc32(crc32(0, type, 4), data, length) != big_endian(data + length)) {
            *error = "a chunk's CRC is wrong";
            return false;
        }
        const std::string name(type, type + 4);
        if (name == "IHDR") {
            // The length is tested first, so the indexes after it stay inside the chunk. Byte 8 is
            // the bit depth and byte 9 the colour type, where 6 is RGBA; the last three must be 0.
            if (length != 13 || data[8] != 8 || data[9] != 6 || data[10] || data[11] || data[12]) {
                *error = "only 8-bit RGBA pictures without interlacing are read";
                return false;
            }
            image->width = big_endian(data), image->height = big_endian(data + 4);
            if (!image->width || !image->height || image->width > MOST_SIDE ||
                image->height > MOST_SIDE) {
                *error = "the picture's size is not an icon's";
                return false;
            }
        } else if (name == "IDAT") {
            // The IDAT chunks together hold one zlib stream, cut at arbitrary places, so they are
            // joined before inflating. Chunks of other types are passed over once their CRC is
            // checked.
            compressed.insert(compressed.end(), data, data + length);
        }
        ended = name == "IEND";
        at += 12 + length;
    }
    // A zero width is refused above, so zero here means that no IHDR came.
    if (!image->width) {
        *error = "no IHDR chunk";
        return false;
    }
    // For a 32x32 icon a row has 128 bytes, and rows takes 32 x 129 = 4128 with the filter bytes.
    const std::size_t row_bytes = image->width * CHANNELS;
    std::vector<unsigned char> rows(image->height * (1 + row_bytes));
    // Goes in as the room available and comes back as the bytes produced. Too much data makes
    // uncompress fail; too little shows in the comparison of sizes.
    uLongf size = rows.size();
    if (uncompress(rows.data(), &size, compressed.data(), compressed.size()) != Z_OK ||
        size != rows.size()) {
        *error = "the picture's data does not inflate to its size";
        return false;
    }
    if (!unfilter(rows, row_bytes, error)) return false;
    for (std::size_t at = 0; at < rows.size(); at += 1 + row_bytes)
        for (std::size_t i = 0; i < row_bytes; i += CHANNELS) {
            // Skips the row's filter byte and moves alpha to the front: the bytes 11h 22h 33h FFh
            // become 0xFF112233.
            const unsigned char* p = &rows[at + 1 + i];
            image->argb.push_back(std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 |
                                  std::uint32_t{p[1]} << 8 | p[2]);
        }
    return true;
}

bool read_file(const char* path, std::vector<unsigned char>* contents) {
    FILE* in = std::fopen(path, "rb");
    if (!in) return false;
    unsigned char block[65536];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, in)) > 0;)
        contents->insert(contents->end(), block, block + n);
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart.
    const bool read = !std::ferror(in);
    std::fclose(in);
    return read;
}

bool write_source(const Image& image, const std::string& from, const std::string& path) {
    // The text goes into a side file that takes the target's name after it is closed, so a run cut
    // off midway does not leave half a source file under that name.
    const std::string partial = path + ".part";
    FILE* out = std::fopen(partial.c_str(), "w");
    if (!out) return false;
    std::fprintf(out,
                 "// Made from %s by png_pixels at build time.\n"
                 "#include \"console/window/icon/icon_pixels.h\"\n\n"
                 "namespace con::win {\n\n"
                 "const int ICON_WIDTH = %u;\nconst int ICON_HEIGHT = %u;\n"
                 "const std::uint32_t ICON_PIXELS[] = {",
                 std::filesystem::path(from).filename().c_str(), image.width, image.height);
    // Starts a new line before every eighth pixel.
    for (std::size_t i = 0; i < image.argb.size(); ++i)
        std::fprintf(out, "%s0x%08X,", i % 8 ? " " : "\n    ", image.argb[i]);
    std::fprintf(out, "\n};\n\n}  // namespace con::win\n");
    const bool written = std::fclose(out) == 0;
    return written && std::rename(partial.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: png_pixels IN.png OUT.cpp\n");
        return 2;
    }
    std::vector<unsigned char> file;
    Image image;
    // The message for a failed read_file, which sets none; decode replaces it with its own reason.
    std::string error = "cannot be read";
    if (!read_file(argv[1], &file) || !decode(file, &image, &error)) {
        std::fprintf(stderr, "png_pixels: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (!write_source(image, argv[1], argv[2])) {
        std::fprintf(stderr, "png_pixels: %s: cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}

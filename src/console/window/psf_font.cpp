/*
 * Decodes the bytes of a console font into one glyph for each code page 437 byte. Gzip data is
 * unpacked first; then either header version is reduced to one Layout, checked against the fixed
 * cell size, and the Unicode table, if present, decides which glyph serves which byte. The parsing
 * steps return an empty string on success or a short reason, and the first reason ends the work.
 * The caller's font is assigned only after everything has passed.
 */
#include "psf_font.h"

#include <zlib.h>

#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "console/cp437.h"
#include "console/utf8.h"

namespace con::win {

namespace {

// Far more than any console font holds; a bigger gzip stream is not a font.
constexpr std::size_t MAX_FONT_BYTES = 4u << 20;

constexpr std::uint8_t PSF1_MAGIC[] = {0x36, 0x04};
constexpr std::uint8_t PSF2_MAGIC[] = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::uint8_t GZIP_MAGIC[] = {0x1F, 0x8B};

struct Bytes {
    const std::uint8_t* data;
    std::size_t size;
    // The length is compared first, so memcmp never reads past a short input.
    bool starts_with(const std::uint8_t* magic, std::size_t n) const {
        return size >= n && std::memcmp(data, magic, n) == 0;
    }
    // Puts the value together byte by byte, so neither alignment nor the machine's byte order
    // matters. It checks no bounds: the caller must know that four bytes exist at this offset.
    std::uint32_t le32(std::size_t at) const {
        return static_cast<std::uint32_t>(data[at]) | static_cast<std::uint32_t>(data[at + 1]) << 8 |
               static_cast<std::uint32_t>(data[at + 2]) << 16 | static_cast<std::uint32_t>(data[at + 3]) << 24;
    }
};

// What a PSF header says, in one shape for both versions.
struct Layout {
    std::size_t glyphs_at, count, bytes_per_glyph, width, height;
    bool has_table, utf8_table;
};

std::string gunzip(Bytes in, std::vector<std::uint8_t>* out) {
    z_stream z{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own
    // format.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return "zlib cannot start";
    z.next_in = const_cast<Bytef*>(in.data);
    z.avail_in = static_cast<uInt>(std::min<std::size_t>(in.size, std::numeric_limits<uInt>::max()));
    std::uint8_t chunk[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = chunk;
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        out->insert(out->end(), chunk, chunk + (sizeof chunk - z.avail_out));
        // Checked after each chunk, so the output passes the limit by at most one chunk before the
        // loop ends. This also overrides Z_STREAM_END, so a complete but oversized stream is
        // refused.
        if (out->size() > MAX_FONT_BYTES) status = Z_MEM_ERROR;
        // Input used up without the stream's end: the file is cut short.
        if (status == Z_OK && z.avail_in == 0 && z.avail_out != 0) status = Z_BUF_ERROR;
    }
    inflateEnd(&z);
    if (status == Z_STREAM_END) return {};
    if (out->size() > MAX_FONT_BYTES) return "it unpacks to more than any font holds";
    return "its gzip data is damaged or cut short";
}

std::string read_layout(Bytes b, Layout* l) {
    if (b.starts_with(PSF1_MAGIC, sizeof PSF1_MAGIC)) {
        if (b.size < 4) return "its PSF1 header is cut short";
        // PSF1 glyphs are 8 pixels wide, one byte per row, so the height byte at offset 3 is also
        // the glyph's length. The glyphs follow the four header bytes directly.
        const std::uint8_t mode = b.data[2];
        *l = {4, mode & 0x01 ? 512u : 256u, b.data[3], 8, b.data[3], (mode & 0x06) != 0, false};
        return {};
    }
    if (b.starts_with(PSF2_MAGIC, sizeof PSF2_MAGIC)) {
        if (b.size < 32) return "its PSF2 header is cut short";
        // PSF2 stores the height (offset 24) before the width (offset 28), the reverse of Layout's
        // order.
        const std::uint32_t header = b.le32(8), flags = b.le32(12);
        *l = {header, b.le32(16), b.le32(20), b.le32(28), b.le32(24), (flags & 1) != 0, true};
        // The header may be longer than 32 bytes, and the glyphs start where it ends. Keeping it
        // within the file also keeps the size subtractions in decode_psf from wrapping below zero.
        if (header < 32 || header > b.size) return "its PSF2 header size is wrong";
        if (l->width == 0 || l->height == 0 || l->width > 64 || l->height > 64)
            return "its glyph size is impossible";
        // Each row is padded to whole bytes: 8x16 needs 1 * 16 = 16 bytes, 9x16 would need 2 * 16
        // = 32.
        if (l->bytes_per_glyph != (l->width + 7) / 8 * l->height) return "its glyph length does not match its size";
        return {};
    }
    return "it is not a PSF font";
}

// The first code point of each glyph's entry in the Unicode table (PSF1:
// 16-bit words; PSF2: UTF-8), ignoring the sequences that follow 0xFFFE/0xFE.
std::string read_table(Bytes t, const Layout& l, std::vector<std::vector<char32_t>>* codes) {
    // One list per glyph, even if it stays empty, so an empty outer vector can mean to glyph_for
    // that the font has no table.
    codes->assign(l.count, {});
    std::size_t at = 0;
    for (std::size_t g = 0; g < l.count; ++g) {
        bool in_sequence = false;
        for (;;) {
            if (at >= t.size) return "its Unicode table is cut short";
            char32_t c;
            if (!l.utf8_table) {
                if (at + 2 > t.size) return "its Unicode table is cut short";
                c = static_cast<char32_t>(t.data[at] | t.data[at + 1] << 8);
                at += 2;
                if (c == 0xFFFF) break;
                if (c == 0xFFFE) { in_sequence = true; continue; }
            } else {
                const std::uint8_t lead = t.data[at];
                // The bytes 0xFF and 0xFE never occur in UTF-8, so they can be tested before
                // decoding.
                if (lead == 0xFF) { ++at; break; }
                if (lead == 0xFE) { ++at; in_sequence = true; continue; }
                const Utf8Sequence u = read_utf8(t.data + at, t.size - at, Utf8Rule::shape);
                if (u.status == Utf8Status::cut_short) return "its Unicode table is cut short";
                if (u.status == Utf8Status::invalid) return "its Unicode table is not UTF-8";
                c = u.code;
                at += u.length;
            }
            // Once a sequence starts, the rest of the entry is skipped. The PSF1 words 0x0041,
            // 0x0391, 0xFFFE, 0x0041, 0x0301, 0xFFFF leave 0x41 and 0x391 for the glyph.
            if (!in_sequence) (*codes)[g].push_back(c);
        }
    }
    return {};
}

// Which glyph shows each code page 437 byte: by the Unicode table when there
// is one, so fonts in other orders show the right pictures; else by position.
std::optional<std::size_t> glyph_for(unsigned char c, const std::vector<std::vector<char32_t>>& codes) {
    if (codes.empty()) return c;
    // Byte 0 is looked up as a space.
    const char32_t want = c == 0 ? U' ' : cp437_glyph(c);
    // When several glyphs list the same character, the first in file order wins.
    for (std::size_t g = 0; g < codes.size(); ++g)
        for (char32_t u : codes[g])
            if (u == want) return g;
    // Position is the fallback only for a glyph whose entry lists no single code point; one that
    // names other characters would show the wrong picture.
    if (c < codes.size() && codes[c].empty()) return c;
    return std::nullopt;
}

std::string decode_psf(Bytes b, Font* font) {
    Layout l{};
    if (std::string why = read_layout(b, &l); !why.empty()) return why;
    if (l.width != GLYPH_WIDTH || l.height != GLYPH_HEIGHT)
        return "its glyphs are " + std::to_string(l.width) + "x" + std::to_string(l.height) + ", not 8x16";
    // With 16 bytes per glyph settled above, this bound keeps glyph_bytes at 1 MiB or less and
    // limits the lists read_table allocates.
    if (l.count == 0 || l.count > 65536) return "its glyph count is impossible";
    if (!l.has_table && l.count < 256) return "it has fewer than the 256 glyphs of code page 437";
    const std::size_t glyph_bytes = l.count * l.bytes_per_glyph;
    if (b.size - l.glyphs_at < glyph_bytes) return "its glyphs are cut short";
    std::vector<std::vector<char32_t>> codes;
    if (l.has_table) {
        const Bytes table{b.data + l.glyphs_at + glyph_bytes, b.size - l.glyphs_at - glyph_bytes};
        if (std::string why = read_table(table, l, &codes); !why.empty()) return why;
    }
    Font out;
    for (int c = 0; c < 256; ++c) {
        const auto g = glyph_for(static_cast<unsigned char>(c), codes);
        if (!g) continue;  // a picture the font lacks shows blank
        // GLYPH_HEIGHT bytes are exactly one glyph here, since only 8x16 gets this far, and the
        // index is below l.count, whose glyphs were checked to be present.
        std::memcpy(out.glyphs[static_cast<std::size_t>(c)].data(), b.data + l.glyphs_at + *g * l.bytes_per_glyph,
                    GLYPH_HEIGHT);
    }
    *font = out;
    return {};
}

}  // namespace

std::string decode_font(const std::uint8_t* data, std::size_t size, Font* font) {
    const Bytes b{data, size};
    if (!b.starts_with(GZIP_MAGIC, sizeof GZIP_MAGIC)) return decode_psf(b, font);
    std::vector<std::uint8_t> plain;
    if (std::string why = gunzip(b, &plain); !why.empty()) return why;
    // Goes straight to decode_psf, so only one layer of gzip is unpacked. The decoder works on
    // pointers into plain, which lives until it returns.
    return decode_psf({plain.data(), plain.size()}, font);
}

}  // namespace con::win

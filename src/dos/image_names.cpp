// Short names between code page 437, which DOS keeps on the disk, and the
// UTF-8 that mtools reads and prints.
#include <string_view>

#include "console/cp437.h"
#include "dos/image.h"

namespace dos {

// ASCII bytes are the same in both encodings; higher ones are replaced by their UTF-8 sequence.
// {"DOCS", "A.TXT"} gives "::/DOCS/A.TXT".
std::string mtools_path(const std::vector<std::string>& parts) {
    std::string path = "::";
    for (const std::string& part : parts) {
        path += '/';
        for (const char c : part) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x80) path += c;
            else path += con::cp437_utf8(byte);
        }
    }
    // Without components the slash is still needed to name the root: "::/".
    return parts.empty() ? path + "/" : path;
}

std::optional<std::string> cp437_name(const std::string& utf8) {
    std::string name;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            name += utf8[i++];
            continue;
        }
        bool found = false;
        // Code page 437 has a character for each high byte, so the 128 candidates are tried in
        // turn at position i, and a match moves i past its whole UTF-8 sequence.
        for (int byte = 0x80; byte <= 0xFF && !found; ++byte) {
            const std::string& glyph = con::cp437_utf8(static_cast<unsigned char>(byte));
            if (std::string_view(utf8).substr(i, glyph.size()) == glyph) {
                name += static_cast<char>(byte);
                i += glyph.size();
                found = true;
            }
        }
        // One character without a counterpart rejects the whole name, rather than yielding one
        // that names no file.
        if (!found) return std::nullopt;
    }
    return name;
}

}  // namespace dos

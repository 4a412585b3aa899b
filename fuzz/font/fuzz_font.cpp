// Arbitrary font files: raw bytes, or a PSF1 or PSF2 header with any sizes in
// front of arbitrary glyphs and table, each plain or gzip-compressed. The
// reader never crashes or reads past the bytes (they sit in a buffer of their
// exact size), gives a one-line reason for every file it refuses, leaves the
// font alone then, and decodes the same bytes the same way twice.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "console/window/psf_font.h"
#include "window/test_font.h"

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

void put_le32(std::vector<std::uint8_t>* out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Mostly sizes a font could have, so the fuzzer gets past the header often.
std::uint32_t size_field(FuzzedDataProvider& in, std::uint32_t likely) {
    switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0: return likely;
        case 1: return in.ConsumeIntegralInRange<std::uint32_t>(0, 600);
        default: return in.ConsumeIntegral<std::uint32_t>();
    }
}

std::vector<std::uint8_t> header(FuzzedDataProvider& in) {
    std::vector<std::uint8_t> out;
    switch (in.ConsumeIntegralInRange(0, 2)) {
        case 1:
            out = {0x36, 0x04, in.ConsumeIntegral<std::uint8_t>(),
                   static_cast<std::uint8_t>(size_field(in, 16))};
            break;
        case 2:
            out = {0x72, 0xB5, 0x4A, 0x86};
            put_le32(&out, in.ConsumeIntegral<std::uint32_t>());  // version
            put_le32(&out, size_field(in, 32));
            put_le32(&out, in.ConsumeIntegralInRange<std::uint32_t>(0, 3));  // flags
            put_le32(&out, size_field(in, 256));
            put_le32(&out, size_field(in, 16));
            put_le32(&out, size_field(in, 16));
            put_le32(&out, size_field(in, 8));
            break;
        default:
            break;
    }
    return out;
}

con::win::Font sentinel() {
    con::win::Font f;
    for (auto& g : f.glyphs) g.fill(0xA5);
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    std::vector<std::uint8_t> file = header(in);
    const bool packed = in.ConsumeBool();
    const int level = in.ConsumeIntegralInRange(0, 9);
    // Bytes are cut from the end at times, so files end at every place.
    const std::size_t cut = in.ConsumeIntegralInRange<std::size_t>(0, 64);
    const std::vector<std::uint8_t> rest = in.ConsumeRemainingBytes<std::uint8_t>();
    file.insert(file.end(), rest.begin(), rest.end());
    if (packed) {
        file = qxtest::gzipped(file, level);
        file.resize(file.size() - std::min(cut, file.size()));
    }
    // Exactly as long as the file, so a read past it is a fault the sanitizer sees.
    std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[file.size() ? file.size() : 1]);
    std::copy(file.begin(), file.end(), exact.get());

    con::win::Font font = sentinel();
    const std::string why = con::win::decode_font(exact.get(), file.size(), &font);
    con::win::Font again = sentinel();
    require(con::win::decode_font(exact.get(), file.size(), &again) == why);
    require(again.glyphs == font.glyphs);
    if (!why.empty()) {
        require(why.find('\n') == std::string::npos);
        require(font.glyphs == sentinel().glyphs);
    }
    return 0;
}

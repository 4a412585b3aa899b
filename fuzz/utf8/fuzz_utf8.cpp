// Random bytes as UTF-8 text: decoding walks every byte exactly once, the
// cells never exceed the width, a character is never split, the sample's
// verdict agrees with the decoding, and folding keeps every offset and finds
// the text in itself.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "vyk/utf8_text.h"

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::size_t skip = in.ConsumeIntegralInRange<std::size_t>(0, 100);
    const std::size_t width = in.ConsumeIntegralInRange<std::size_t>(0, 100);
    const std::string text = in.ConsumeRemainingBytesAsString();
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();

    bool all_valid = true, multibyte = false;
    std::size_t columns = 0;
    for (std::size_t i = 0; i < n;) {
        const vyk::Utf8Char c = vyk::text_char_at(s + i, n - i);
        require(c.length >= 1 && c.length <= 4 && i + static_cast<std::size_t>(c.length) <= n);
        require(c.valid || c.length == 1);
        all_valid = all_valid && c.valid;
        multibyte = multibyte || c.length > 1;
        const int w = c.valid ? vyk::display_columns(c.code) : 1;
        require(w >= 0 && w <= 2);
        columns += static_cast<std::size_t>(w);
        i += static_cast<std::size_t>(c.length);
    }
    const auto cells = vyk::utf8_cells(s, n, n, skip, width);
    require(cells.size() <= width);
    require(cells.size() <= (columns > skip ? columns - skip : 0));

    const vyk::SampleKind kind = vyk::classify_sample(s, n);
    if (all_valid) require(kind == (multibyte ? vyk::SampleKind::utf8 : vyk::SampleKind::ascii));

    const std::string folded = vyk::fold_utf8(s, n);
    require(folded.size() == n);
    require(vyk::holds_folded(s, n, folded));
    require(vyk::fold_utf8(reinterpret_cast<const unsigned char*>(folded.data()), n) == folded);
    const std::size_t at = vyk::char_start_from(s, n, skip);
    require(at <= n && (at >= skip || at == n));
    return 0;
}

// Any bytes as a pager's lines and as ANSI art. Lines: every shown character
// lies in the line, the painter's characters spell the searches' text, and
// each shown byte leads back to the byte it shows. Art: every row is the
// width's cells, the rows are the same whatever pieces the bytes come in,
// and rows asked for in any order are the rows read from the start.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "vyk/ansi/art.h"
#include "vyk/ansi/shown_text.h"
#include "vyk/ansi/styled_line.h"

namespace {

using namespace vyk::ansi;

// A broken rule names its line, as an input that finds one is read again.
void require_at(bool ok, int line) {
    if (ok) return;
    std::fprintf(stderr, "fuzz_ansi: the rule at line %d is broken\n", line);
    std::abort();
}
#define require(ok) require_at((ok), __LINE__)

void check_line(const unsigned char* s, std::size_t n, Encoding encoding) {
    ShownText t;
    read_shown_text(s, n, encoding, t);
    std::vector<StyledChar> chars;
    read_styled_line(s, n, encoding, 0x17, chars);
    std::string spelt;
    for (const StyledChar& c : chars) {
        require(c.text_at == spelt.size());
        require(c.offset < n && c.offset + c.length <= n);
        require(c.columns <= 2);
        if (c.length == 0) {
            require(s[c.offset] == ESC);
            spelt += ' ';
        } else {
            spelt.append(reinterpret_cast<const char*>(s + c.offset), c.length);
        }
    }
    require(spelt == t.text);
    for (std::size_t i = 0; i < t.text.size(); ++i) {
        const std::size_t at = t.source_of(i);
        require(at < n);
        require(static_cast<unsigned char>(t.text[i]) == s[at] || s[at] == ESC);
        const std::size_t end = t.source_end_of(i + 1);
        require(end > at && end <= n);
    }
}

using Rows = std::vector<std::vector<ArtCell>>;

Rows interpret(const unsigned char* s, std::size_t n, ArtOptions options, const std::vector<std::size_t>& cuts) {
    Rows rows;
    const auto width = static_cast<std::size_t>(std::clamp(options.width, 1, ArtInterpreter::WIDTH_LIMIT));
    ArtInterpreter in(options, [&](std::uint64_t index, const ArtCell* cells) {
        require(index == rows.size());
        rows.emplace_back(cells, cells + width);
    });
    // The cursor never leaves the screen's cells.
    const auto on_screen = [&] {
        const ArtCheckpoint& c = in.checkpoint();
        require(c.col >= 0 && static_cast<std::size_t>(c.col) < width && c.saved_col >= 0);
        require(c.row >= in.screen_top() && c.row <= c.bottom);
    };
    std::size_t at = 0;
    for (std::size_t cut : cuts) {
        cut = std::min(std::max(cut, at), n);
        in.feed(s + at, cut - at);
        on_screen();
        at = cut;
    }
    in.feed(s + at, n - at);
    on_screen();
    in.finish();
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const bool utf8 = in.ConsumeBool();
    const ArtOptions options{in.ConsumeIntegralInRange<int>(1, 200), in.ConsumeBool()};
    std::vector<std::size_t> cuts(in.ConsumeIntegralInRange<std::size_t>(0, 8));
    for (std::size_t& c : cuts) c = in.ConsumeIntegralInRange<std::size_t>(0, 4096);
    std::sort(cuts.begin(), cuts.end());
    const std::vector<std::size_t> order_seed{in.ConsumeIntegral<std::uint16_t>()};
    const std::string bytes = in.ConsumeRemainingBytesAsString();
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();

    // The pager's lines, each from its line feed on.
    for (std::size_t from = 0; from <= n;) {
        const void* lf = std::memchr(s + from, '\n', n - from);
        const std::size_t end = lf == nullptr ? n : static_cast<std::size_t>(static_cast<const unsigned char*>(lf) - s);
        check_line(s + from, end - from, utf8 ? Encoding::utf8 : Encoding::cp437);
        from = end + 1;
    }

    const Rows whole = interpret(s, n, options, {});
    require(interpret(s, n, options, cuts) == whole);

    ArtRows rows(options, [&](std::uint64_t offset, unsigned char* buf, std::size_t want) {
        if (offset >= n) return std::size_t{0};
        const std::size_t got = std::min<std::size_t>(want, n - offset);
        std::memcpy(buf, s + offset, got);
        return got;
    }, n);
    require(rows.count() == whole.size());
    std::vector<ArtCell> row;
    // Backwards, then by a stride the input chose.
    for (std::size_t k = whole.size(); k-- > 0;) require(rows.row(k, row) && row == whole[k]);
    const std::size_t stride = 1 + order_seed[0] % 97;
    for (std::size_t i = 0, k = 0; i < whole.size(); ++i, k = (k + stride) % whole.size())
        require(rows.row(k, row) && row == whole[k]);
    require(!rows.row(whole.size(), row));
    return 0;
}

// The styled-line readers over 8 MiB of text: what the check for ESC and BS
// adds to a plain line's way (the line split alone beside it), and what the
// shown text, the styled characters and the art interpreter cost on
// coloured text.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "vyk/ansi/art.h"
#include "vyk/ansi/shown_text.h"
#include "vyk/ansi/styled_line.h"

namespace {

using namespace vyk::ansi;

// The least size of each generated text: the loops below stop at the first line that reaches it,
// so a text may run over by part of a line.
constexpr std::size_t SIZE = 8u << 20;

// Joins 0 to 13 words, each followed by a space, so about one line in fourteen is empty and the
// others end in a space.
std::string words_line(std::mt19937& rng) {
    static const char* const words[] = {"the", "pager", "shows", "text", "of", "any", "length", "int", "x;", "{"};
    std::string line;
    const std::size_t n = rng() % 14;
    for (std::size_t i = 0; i < n; ++i) line += std::string(words[rng() % 10]) + " ";
    return line;
}

// Text lines, or the same coloured as a coloured diff is.
const std::string& corpus(bool coloured) {
    static std::string plain, sgr;
    std::string& text = coloured ? sgr : plain;
    // Each text is built on the first call that asks for it and then kept. The fixed seed gives
    // the same text on every run.
    if (text.empty()) {
        std::mt19937 rng(1);
        while (text.size() < SIZE) {
            const std::string line = words_line(rng);
            // Each test draws anew, so the shares are 1/9 commit lines, 8/27 added, 16/81 removed
            // and 32/81 without colour.
            if (!coloured) text += line;
            else if (rng() % 9 == 0) text += "\x1b[33mcommit " + line + "\x1b[m";
            else if (rng() % 3 == 0) text += "\x1b[32m+" + line + "\x1b[m";
            else if (rng() % 3 == 0) text += "\x1b[1;31m-\x1b[m\x1b[31m" + line + "\x1b[m";
            else text += " " + line;
            text += '\n';
        }
    }
    return text;
}

template <typename PerLine>
void each_line(benchmark::State& state, bool coloured, PerLine per_line) {
    // Fetched before the timed loop, so generating the text is not measured.
    const std::string& text = corpus(coloured);
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    for (auto _ : state) {
        for (std::size_t from = 0; from < text.size();) {
            const auto* lf = static_cast<const unsigned char*>(std::memchr(s + from, '\n', text.size() - from));
            // The line feed is left out of the line. For "ab\ncd" the calls get offsets 0 and 3,
            // both of length 2; the second finds no line feed, so end is 5 and from becomes 6,
            // which ends the loop.
            const std::size_t end = lf == nullptr ? text.size() : static_cast<std::size_t>(lf - s);
            per_line(s + from, end - from);
            from = end + 1;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_PlainLinesSplitOnly(benchmark::State& state) {
    // Using the end pointer keeps the compiler from dropping the split, whose time is the part to
    // subtract from the checked run.
    each_line(state, false, [](const unsigned char* s, std::size_t n) { benchmark::DoNotOptimize(s + n); });
}
BENCHMARK(BM_PlainLinesSplitOnly);

void BM_PlainLinesCheckedForStyling(benchmark::State& state) {
    each_line(state, false, [](const unsigned char* s, std::size_t n) { benchmark::DoNotOptimize(has_styling(s, n)); });
}
BENCHMARK(BM_PlainLinesCheckedForStyling);

void BM_ColouredLinesShownText(benchmark::State& state) {
    // Declared outside the loop, so one object serves every line and its construction is not
    // timed.
    ShownText t;
    each_line(state, true, [&](const unsigned char* s, std::size_t n) {
        read_shown_text(s, n, Encoding::utf8, t);
        benchmark::DoNotOptimize(t.text.data());
    });
}
BENCHMARK(BM_ColouredLinesShownText);

void BM_ColouredLinesStyledChars(benchmark::State& state) {
    std::vector<StyledChar> chars;
    each_line(state, true, [&](const unsigned char* s, std::size_t n) {
        read_styled_line(s, n, Encoding::utf8, 0x07, chars);
        benchmark::DoNotOptimize(chars.data());
    });
}
BENCHMARK(BM_ColouredLinesStyledChars);

void BM_ArtRows(benchmark::State& state) {
    // Coloured text as art: CR LF lines, colours and moves right.
    std::string art;
    std::mt19937 rng(2);
    while (art.size() < SIZE) art += "\x1b[" + std::to_string(30 + rng() % 8) + "m" + words_line(rng) + "\x1b[2C\r\n";
    std::uint64_t rows = 0;
    for (auto _ : state) {
        // A new interpreter for each pass, so no state carries over; its construction and finish()
        // count in the time.
        ArtInterpreter in({}, [&](std::uint64_t, const ArtCell* cells) { benchmark::DoNotOptimize(cells), ++rows; });
        in.feed(reinterpret_cast<const unsigned char*>(art.data()), art.size());
        in.finish();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * art.size()));
    benchmark::DoNotOptimize(rows);
}
BENCHMARK(BM_ArtRows);

}  // namespace

BENCHMARK_MAIN();

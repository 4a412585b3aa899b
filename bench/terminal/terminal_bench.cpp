// The cost of a refresh (a whole repaint, one changed row, nothing changed)
// and of decoding typed bytes, on a 24-bit terminal's pens.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "console/terminal/display.h"
#include "console/terminal/key_decoder.h"

namespace {

using namespace con::term;

std::string address(int row, int column) {
    return "\033[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
}

Capabilities truecolour_caps() {
    Capabilities caps;
    caps.colours = 256;
    caps.truecolour = true;
    caps.sgr0 = "\033[m";
    caps.blink = "\033[5m";
    caps.hide_cursor = "\033[?25l";
    caps.show_cursor = "\033[?25h";
    return caps;
}

// One refresh, kept from being optimised away; returns its size.
std::size_t refresh(Display& display, const con::Screen& screen) {
    const std::string out = display.frame(screen);
    benchmark::DoNotOptimize(out.data());
    return out.size();
}

// A busy screen: every cell a different character and attribute from its neighbour.
con::Screen busy_screen(int salt) {
    con::Screen s;
    for (int i = 0; i < con::SCREEN_COLS * con::SCREEN_ROWS; ++i)
        s.cells[i] = {static_cast<unsigned char>(i * 7 + salt), static_cast<unsigned char>(i * 13 + salt)};
    return s;
}

// A display that has shown a busy screen once.
struct Shown {
    Capabilities caps = truecolour_caps();
    Display display{caps, address};
    con::Screen screen = busy_screen(1);
    Shown() { display.frame(screen); }
};

void BM_FullRepaint(benchmark::State& state) {
    Shown shown;
    std::size_t bytes = 0;
    for (auto _ : state) {
        shown.display.invalidate();
        bytes = refresh(shown.display, shown.screen);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FullRepaint);

void BM_OneRowChanged(benchmark::State& state) {
    Shown shown;
    int n = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        ++n;
        for (int x = 1; x <= con::SCREEN_COLS; ++x)
            shown.screen.at(x, 12).ch = static_cast<unsigned char>('A' + (n + x) % 26);
        bytes = refresh(shown.display, shown.screen);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_OneRowChanged);

void BM_NothingChanged(benchmark::State& state) {
    Shown shown;
    for (auto _ : state) refresh(shown.display, shown.screen);
}
BENCHMARK(BM_NothingChanged);

void BM_DecodeKeys(benchmark::State& state) {
    std::string bytes;
    for (int i = 0; i < 100; ++i) bytes += "a\033[1;5H\033OP\033[6~\xc3\xa9\033x";
    std::vector<con::term::DecodedKey> keys;
    for (auto _ : state) {
        KeyDecoder decoder;
        keys.clear();
        decoder.feed(bytes, &keys);
        benchmark::DoNotOptimize(keys.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeKeys);

}  // namespace

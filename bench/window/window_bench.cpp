// The window backend: from a key event to the frame that shows its effect,
// and the CPU an open window takes while the program waits (5 s, cursor
// blinking or hidden). On the display DISPLAY names; without one, on SDL's
// offscreen driver, whose event wait polls (so its idle figure is an upper bound).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "console/window/font_file.h"
#include "console/window/vga_picture.h"
#include "console/window/window_backend.h"

namespace {

double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

std::unique_ptr<con::win::WindowBackend> open_window(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if ((!display || !*display) && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    con::win::WindowOptions options;
    std::string error;
    if (!con::win::load_font(con::win::font_path(), &options.font, &error)) state.SkipWithError(error.c_str());
    options.width = 736;
    options.height = 416;
    auto window = con::win::WindowBackend::open(std::move(options), &error);
    if (!window) state.SkipWithError(error.c_str());
    else state.SetLabel(SDL_GetCurrentVideoDriver());
    return window;
}

void push_key() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = SDL_SCANCODE_DOWN;
    SDL_PushEvent(&e);
}

void BM_KeyToPresentedFrame(benchmark::State& state) {
    auto window = open_window(state);
    if (!window) return;
    con::Screen screen;
    screen.cursor_shape = con::CURSOR_HIDDEN;
    window->present(screen);
    int row = 1;
    for (auto _ : state) {
        push_key();
        const auto key = window->read_key(screen, true);
        benchmark::DoNotOptimize(key);
        // What the menu does with Down: the highlight moves a row.
        for (int x = 1; x <= con::SCREEN_COLS; ++x) screen.at(x, row).attr = 0x07;
        row = row % con::SCREEN_ROWS + 1;
        for (int x = 1; x <= con::SCREEN_COLS; ++x) screen.at(x, row).attr = 0x7C;
        window->present(screen);
    }
    state.counters["frames"] = static_cast<double>(window->frames());
}
BENCHMARK(BM_KeyToPresentedFrame)->Unit(benchmark::kMicrosecond);

// The picture alone, drawn from the model: the part of a frame before SDL.
void BM_DrawPicture(benchmark::State& state) {
    con::win::Font font;
    std::string error;
    if (!con::win::load_font(con::win::font_path(), &font, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    con::Screen screen;
    for (int y = 1; y <= con::SCREEN_ROWS; ++y)
        for (int x = 1; x <= con::SCREEN_COLS; ++x)
            screen.at(x, y) = {static_cast<unsigned char>(x + y), static_cast<unsigned char>(x * 3 + y)};
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(con::win::PICTURE_WIDTH) * con::win::PICTURE_HEIGHT);
    for (auto _ : state) {
        con::win::draw_picture(screen, font, {}, picture.data());
        benchmark::DoNotOptimize(picture.data());
    }
}
BENCHMARK(BM_DrawPicture)->Unit(benchmark::kMicrosecond);

void BM_IdleWindowFiveSeconds(benchmark::State& state) {
    auto window = open_window(state);
    if (!window) return;
    con::Screen screen;
    for (int x = 1; x <= con::SCREEN_COLS; ++x) screen.at(x, 1) = {'A', 0x1F};
    if (state.range(0) == 0) screen.cursor_shape = con::CURSOR_HIDDEN;
    window->present(screen);
    for (auto _ : state) {
        const std::uint64_t frames = window->frames();
        const double before = cpu_seconds();
        window->delay(5000);
        const double used = cpu_seconds() - before;
        state.counters["cpu_percent"] = used / 5.0 * 100.0;
        state.counters["frames"] = static_cast<double>(window->frames() - frames);
    }
}
BENCHMARK(BM_IdleWindowFiveSeconds)->ArgName("cursor")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

// A window backend on SDL's offscreen video driver, with the test font and a
// blink clock the test sets.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "console/window/window_backend.h"
#include "test_font.h"

namespace qxtest {

class TestWindow {
protected:
    static void use_offscreen_driver() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The software renderer reads back exactly what it drew.
        setenv("SDL_RENDER_DRIVER", "software", 1);
    }

    void open(int width, int height, con::win::Aspect aspect = con::win::Aspect::square) {
        con::win::WindowOptions options;
        options.font = test_font();
        options.aspect = aspect;
        options.width = width;
        options.height = height;
        options.blink_clock = [this] { return clock_ms; };
        std::string error;
        window = con::win::WindowBackend::open(std::move(options), &error);
        ASSERT_TRUE(window) << error;
    }

    // The window's pixels for screen.
    void shoot(const con::Screen& screen) { pixels = window->capture(screen, &width, &height); }
    std::uint32_t pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    std::uint64_t clock_ms = 0;
    std::unique_ptr<con::win::WindowBackend> window;
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
};

class WindowTest : public ::testing::Test, public TestWindow {
protected:
    void SetUp() override { use_offscreen_driver(); }
};

inline std::uint32_t colour(int pc) { return con::win::argb(con::vga_rgb(pc)); }

}  // namespace qxtest

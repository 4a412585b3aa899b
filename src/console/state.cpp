/*
 * Keeps the console's single screen, backend pointer and keyboard flag byte, reached through the
 * functions here. A non-null backend must be attached before anything calls backend(), which
 * throws otherwise. Attaching starts the screen, flags, keyboard and speaker afresh.
 */
#include <atomic>

#include "console_internal.h"
#include "text_mode.h"

namespace con {

namespace {

// Plain data, zero-initialised: no constructor runs before main.
Screen g_screen;
Backend* g_backend = nullptr;
std::atomic<std::uint8_t> g_keyboard_flags{0};

}  // namespace

void attach(Backend* b, bool monochrome) {
    g_backend = b;
    g_screen.reset();
    if (b && screen_sized_by_backend()) g_screen.resize(text_mode_size(b->screen_size()));
    g_screen.monochrome = monochrome;
    g_screen.cursor_shape = monochrome ? CURSOR_NORMAL_MONO : CURSOR_NORMAL_COLOUR;
    g_keyboard_flags = 0;
    reset_keyboard();
    reset_speaker();
}

Screen& model() { return g_screen; }

void take_backend_size() {
    if (g_backend && screen_sized_by_backend()) g_screen.resize(text_mode_size(g_backend->screen_size()));
}

Backend* backend() {
    if (!g_backend) throw std::logic_error("console used with no backend attached");
    return g_backend;
}

std::atomic<std::uint8_t>& KEYBOARD_FLAGS() { return g_keyboard_flags; }

void set_keyboard_flags(std::uint8_t mask, std::uint8_t bits) {
    std::uint8_t was = g_keyboard_flags.load();
    // A failed exchange reloads was, so a concurrent change to bits outside mask survives. With
    // was 0x42, mask 0x03 and bits 0x01, the result is 0x41.
    while (!g_keyboard_flags.compare_exchange_weak(was, static_cast<std::uint8_t>((was & ~mask) | (bits & mask)))) {
    }
}

void REFRESH() { backend()->present(g_screen); }

void set_title(const std::string& title) { backend()->set_title(title); }

}  // namespace con

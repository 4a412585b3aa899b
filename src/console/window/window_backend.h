// The window backend: the model presented when it changed or a blink phase
// turned, keys taken from the window's events, the window kept alive while a
// program runs. Everything waits in SDL's event wait, so an idle window
// sleeps between blink turns.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/backend.h"
#include "keyboard.h"
#include "presenter.h"
#include "psf_font.h"
#include "scaling.h"
#include "vga_picture.h"

namespace con::win {

struct WindowOptions {
    Font font;
    Aspect aspect = Aspect::four_three;
    std::string title = "Quarrix";
    int width = 0, height = 0;  // 0: as large as the display allows
    // Milliseconds for the blink; empty: the steady clock.
    std::function<std::uint64_t()> blink_clock;
};

class WindowBackend final : public Backend {
public:
    // Starts SDL's video and opens the window; nullptr with the reason in *error.
    static std::unique_ptr<WindowBackend> open(WindowOptions options, std::string* error);
    ~WindowBackend() override;
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    void present(const Screen& screen) override;
    std::optional<std::uint16_t> read_key(const Screen& screen, bool wait) override;
    std::optional<std::uint16_t> peek_key(const Screen& screen) override;
    // The speaker plays tones by itself, window or not.
    void tone(unsigned, unsigned) override {}
    void delay(unsigned ms) override;
    std::time_t clock() override;
    ProgramEnd run_program(Screen& screen, const ProgramRun& run) override;
    // The last screen stays, as a terminal keeps it, until a key pressed from
    // now on or the window's close button ends the wait.
    void finish(const Screen& screen) override;
    void set_title(const std::string& title) override { presenter_->set_title(title); }

    // The window's pixels as presented for screen now, row by row (0xAARRGGBB).
    std::vector<std::uint32_t> capture(const Screen& screen, int* width, int* height);
    // Frames presented so far.
    std::uint64_t frames() const { return frames_; }

private:
    WindowBackend(WindowOptions options, std::unique_ptr<Presenter> presenter);
    std::uint64_t now_ms() const;
    // Takes the events that came; with timeout_ms (-1: no limit) waits that long for one first.
    void pump(int timeout_ms);
    void handle(const SDL_Event& event);
    void take_wheel(const SDL_MouseWheelEvent& wheel);
    // Presents screen when it or the blink phase that shows on it changed.
    void refresh(const Screen& screen);
    void fit_to(int picture_width);
    BlinkPhase visible_phase(const Screen& screen) const;
    // How long the window may sleep before a blink turns on screen (-1: for ever).
    int sleep_ms(const Screen& screen) const;
    std::uint16_t leaving_key();

    WindowOptions options_;
    std::unique_ptr<Presenter> presenter_;
    Keyboard keyboard_;
    std::deque<std::uint16_t> keys_;
    std::vector<std::uint32_t> picture_;
    Screen shown_{};
    BlinkPhase shown_phase_{};
    bool stale_ = true;       // the window's contents need drawing again
    bool taking_keys_ = true;
    bool closed_ = false;
    bool own_size_ = false;           // the window's size was not given to it
    int sized_for_ = PICTURE_WIDTH;  // the picture width the window's sizes are for
    int leaving_keys_ = 0;
    std::uint64_t frames_ = 0;
    // The event a finished program sends to wake the waiting window; SDL may
    // have none left to give (NO_EVENT), and the window then looks now and then.
    const std::uint32_t program_done_;
};

}  // namespace con::win

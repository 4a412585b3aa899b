/*
 * Forwards the console's calls to one current backend, at first a terminal, and can exchange it
 * for a window while the program runs. The exchange has two steps: the terminal's offer opens the
 * window into window_, and the MovedToWindow exception caught around a key call then moves it into
 * current_. The caller sees an ordinary key call throughout.
 */
#include "window_on_offer.h"

#include "backends.h"
#include "console/sdl_module.h"
#include "console/terminal/terminal.h"

namespace app {

namespace {

class TerminalOfferingWindow final : public con::Backend {
public:
    explicit TerminalOfferingWindow(const char* program) : program_(program) {}

    // Set up apart from construction: the terminal holds the offer, which
    // opens the window into this object.
    bool start(std::string* error) {
        // The callback keeps this object's address, so the object must stay where it is while the
        // terminal lives; the factory builds it on the heap.
        current_ = con::make_terminal_backend(error, [this](std::string* why) { return open_window(why); });
        return current_ != nullptr;
    }

    void present(const con::Screen& screen) override { current_->present(screen); }
    std::optional<std::uint16_t> read_key(const con::Screen& screen, bool wait) override {
        try {
            return current_->read_key(screen, wait);
        } catch (const con::MovedToWindow&) {
            // The assignment destroys the terminal and leaves window_ null. The key call is then
            // made again on the window with the same screen and wait, so the request that was
            // interrupted still gets its answer.
            current_ = std::move(window_);
            return current_->read_key(screen, wait);
        }
    }
    std::optional<std::uint16_t> peek_key(const con::Screen& screen) override {
        try {
            return current_->peek_key(screen);
        } catch (const con::MovedToWindow&) {
            current_ = std::move(window_);
            return current_->peek_key(screen);
        }
    }
    void tone(unsigned hz, unsigned ms) override { current_->tone(hz, ms); }
    void delay(unsigned ms) override { current_->delay(ms); }
    std::time_t clock() override { return current_->clock(); }
    con::ProgramEnd run_program(con::Screen& screen, const con::ProgramRun& run) override {
        return current_->run_program(screen, run);
    }
    void command_line(const std::string& line) override { current_->command_line(line); }
    void finish(const con::Screen& screen) override { current_->finish(screen); }
    bool monochrome() const override { return current_->monochrome(); }
    con::ScreenSize screen_size() const override { return current_->screen_size(); }
    // Kept for a window opened later, which takes its title when it opens.
    void set_title(const std::string& title) override {
        set_window_title(title);
        current_->set_title(title);
    }

private:
    // Fills window_ and leaves current_ alone, because the terminal making the offer is still
    // current_ and would be destroyed in the middle of its own call. On failure window_ is null
    // and the terminal remains the console.
    bool open_window(std::string* why) {
        const con::SdlModule* sdl = con::sdl_module(why);
        if (!sdl) return false;
        // The tones keep the output the terminal opened.
        window_ = con::open_window(*sdl, window_title(program_), [](std::string*) { return true; }, why);
        return window_ != nullptr;
    }

    const char* program_;
    // The forwarding methods use this unchecked, so start must have succeeded before they are
    // called.
    std::unique_ptr<con::Backend> current_;
    std::unique_ptr<con::Backend> window_;
};

}  // namespace

std::unique_ptr<con::Backend> make_terminal_offering_window(const char* program, std::string* error) {
    auto backend = std::make_unique<TerminalOfferingWindow>(program);
    if (!backend->start(error)) return nullptr;
    return backend;
}

}  // namespace app

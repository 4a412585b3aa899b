#include "window_backend.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "blink.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/quiet_stderr.h"
#include "console/spawn.h"
#include "console/thread.h"

namespace con::win {

namespace {

using Clock = std::chrono::steady_clock;

// Keys handed out as Esc after the window closed: enough to leave any prompt,
// the viewer and the menu; a program still asking then is told the keys ended.
constexpr int LEAVING_KEYS = 8;
// How often the last screen looks for the key that closes it.
constexpr int LAST_SCREEN_POLL_MS = 20;
// How often a window with no event to be woken by looks whether its program ended.
constexpr int PROGRAM_POLL_MS = 20;
// A fling of a free-spinning wheel is told as one event of many notches.
constexpr int MAX_WHEEL_NOTCHES = 16;
// What SDL_RegisterEvents gives when it has no event left.
constexpr std::uint32_t NO_EVENT = static_cast<std::uint32_t>(-1);

std::uint64_t steady_ms() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
}

bool same_screen(const Screen& a, const Screen& b) {
    return a.cells == b.cells && a.cur_x == b.cur_x && a.cur_y == b.cur_y && a.cursor_shape == b.cursor_shape &&
           a.border == b.border && a.bright_backgrounds == b.bright_backgrounds && a.letter_width == b.letter_width;
}

bool any_blinking(const Screen& screen) {
    return std::any_of(screen.cells.begin(), screen.cells.end(), [&screen](const Cell& c) { return screen.blinks(c.attr); });
}

bool cursor_shows(const Screen& screen) { return cursor_scan_lines(screen.cursor_shape).has_value(); }

// A window as large as the display allows, in whole scale steps.
void default_size(Aspect aspect, int picture_width, int* width, int* height) {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 1024, 768};
    window_size(1, aspect, picture_width, width, height);
    for (int n = 2;; ++n) {
        int w, h;
        window_size(n, aspect, picture_width, &w, &h);
        if (w > usable.w || h > usable.h) return;
        *width = w, *height = h;
    }
}

std::string no_display_reason() {
    std::string named;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v)
            named += (named.empty() ? "" : ", ") + std::string(name) + "=" + v;
    return named.empty() ? "there is no display (DISPLAY and WAYLAND_DISPLAY are unset)"
                         : "no display answers (" + named + ")";
}

}  // namespace

std::unique_ptr<WindowBackend> WindowBackend::open(WindowOptions options, std::string* error) {
    // Signals keep their usual effect; the desktop's screen saver is left alone.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    {
        const QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            *error = std::string("cannot open a window: ") + SDL_GetError();
            return nullptr;
        }
    }
    // A driver that shows nothing serves only when asked for by name (tests,
    // benchmarks); found by itself it means there is no display at all.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && *asked)) {
        *error = "cannot open a window: " + no_display_reason();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    const bool own_size = options.width <= 0 || options.height <= 0;
    if (own_size) default_size(options.aspect, PICTURE_WIDTH, &options.width, &options.height);
    auto presenter = Presenter::open(options.title, options.width, options.height, options.aspect, error);
    if (!presenter) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    auto backend = std::unique_ptr<WindowBackend>(new WindowBackend(std::move(options), std::move(presenter)));
    backend->own_size_ = own_size;
    return backend;
}

WindowBackend::WindowBackend(WindowOptions options, std::unique_ptr<Presenter> presenter)
    : options_(std::move(options)),
      presenter_(std::move(presenter)),
      picture_(static_cast<std::size_t>(PICTURE_WIDTH) * PICTURE_HEIGHT),
      program_done_(SDL_RegisterEvents(1)) {
    // Keys only: no input method or on-screen keyboard between them and the program.
    SDL_StopTextInput();
    keyboard_.sync_locks(static_cast<std::uint16_t>(SDL_GetModState()));
}

WindowBackend::~WindowBackend() {
    presenter_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::uint64_t WindowBackend::now_ms() const {
    return options_.blink_clock ? options_.blink_clock() : steady_ms();
}

std::time_t WindowBackend::clock() { return std::time(nullptr); }

void WindowBackend::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            closed_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    keyboard_.sync_locks(static_cast<std::uint16_t>(SDL_GetModState()));
                    break;
                default: stale_ = true; break;  // exposed, resized, shown: draw again
            }
            break;
        case SDL_KEYDOWN:
            if (auto code = keyboard_.key_down(event.key); code && taking_keys_) keys_.push_back(*code);
            break;
        case SDL_KEYUP:
            if (auto code = keyboard_.key_up(event.key); code && taking_keys_) keys_.push_back(*code);
            break;
        case SDL_MOUSEWHEEL:
            if (taking_keys_) take_wheel(event.wheel);
            break;
        default:
            break;
    }
}

// Each notch a key; a program that takes no wheel has them dropped by the console.
void WindowBackend::take_wheel(const SDL_MouseWheelEvent& wheel) {
    const int notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
    const std::uint16_t code = notches > 0 ? key::WHEEL_UP : key::WHEEL_DOWN;
    for (int i = std::min(std::abs(notches), MAX_WHEEL_NOTCHES); i > 0; --i) keys_.push_back(code);
}

void WindowBackend::pump(int timeout_ms) {
    SDL_Event event;
    if (timeout_ms != 0 && SDL_WaitEventTimeout(&event, timeout_ms)) handle(event);
    while (SDL_PollEvent(&event)) handle(event);
}

BlinkPhase WindowBackend::visible_phase(const Screen& screen) const {
    const BlinkPhase now = blink_phase(now_ms());
    // A phase nothing on screen shows stays put, so it never asks for a frame.
    return {any_blinking(screen) ? now.characters : true, cursor_shows(screen) ? now.cursor : true};
}

int WindowBackend::sleep_ms(const Screen& screen) const {
    const bool cursor = cursor_shows(screen);
    if (!cursor && !any_blinking(screen)) return -1;
    // The cursor's turns fall on the characters' too, so the cursor's are the ones to wake for.
    const std::uint64_t now = now_ms();
    const std::uint64_t turn = next_blink_turn(now, cursor);
    return static_cast<int>(std::min<std::uint64_t>(turn - now, 1000));
}

// The window's least size, and its size while it is the one the window chose
// (not the caller's nor the user's), follow the picture's width.
void WindowBackend::fit_to(int width) {
    if (width == sized_for_) return;
    int w = 0, h = 0, chosen_w = 0, chosen_h = 0;
    presenter_->size(&w, &h);
    default_size(options_.aspect, sized_for_, &chosen_w, &chosen_h);
    presenter_->set_minimum_width(width);
    if (own_size_ && w == chosen_w && h == chosen_h) {
        default_size(options_.aspect, width, &w, &h);
        presenter_->resize(w, h);
    }
    sized_for_ = width;
}

void WindowBackend::refresh(const Screen& screen) {
    const BlinkPhase phase = visible_phase(screen);
    if (!stale_ && phase == shown_phase_ && same_screen(screen, shown_)) return;
    fit_to(picture_width(screen.letter_width));
    draw_picture(screen, options_.font, phase, picture_.data());
    presenter_->show(picture_.data(), picture_width(screen.letter_width), vga_rgb(screen.border));
    shown_ = screen;
    shown_phase_ = phase;
    stale_ = false;
    ++frames_;
}

void WindowBackend::present(const Screen& screen) {
    pump(0);
    refresh(screen);
}

std::vector<std::uint32_t> WindowBackend::capture(const Screen& screen, int* width, int* height) {
    present(screen);
    return presenter_->capture(width, height);
}

std::uint16_t WindowBackend::leaving_key() {
    if (++leaving_keys_ > LEAVING_KEYS) throw KeysExhausted("the window was closed");
    return key::ESC;
}

std::optional<std::uint16_t> WindowBackend::read_key(const Screen& screen, bool wait) {
    for (;;) {
        present(screen);
        if (!keys_.empty()) {
            const std::uint16_t k = keys_.front();
            keys_.pop_front();
            return k;
        }
        if (closed_) return leaving_key();
        if (!wait) return std::nullopt;
        pump(sleep_ms(screen));
    }
}

std::optional<std::uint16_t> WindowBackend::peek_key(const Screen& screen) {
    present(screen);
    if (!keys_.empty()) return keys_.front();
    if (closed_) return key::ESC;
    return std::nullopt;
}

void WindowBackend::delay(unsigned ms) {
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
    // The model does not change while the program waits: this is the screen to keep up.
    const Screen screen = shown_;
    for (;;) {
        refresh(screen);
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) return;
        const int blink = sleep_ms(screen);
        pump(blink < 0 ? static_cast<int>(left) : std::min(blink, static_cast<int>(left)));
    }
}

void WindowBackend::finish(const Screen& screen) {
    // Keys typed before this point were meant for the program, the one that
    // ended it among them; they must not close the window before it is read.
    pump(0);
    keys_.clear();
    // Polled, not waited for: an event that ends SDL's wait makes it send the
    // window a wake-up over a second X connection, which the server may take
    // after the window is destroyed, just after this returns; X then ends the
    // program for the stale window.
    while (!closed_ && keys_.empty()) {
        refresh(screen);
        const int blink = sleep_ms(screen);
        SDL_Delay(static_cast<Uint32>(blink < 0 ? LAST_SCREEN_POLL_MS : std::min(blink, LAST_SCREEN_POLL_MS)));
        pump(0);
    }
    keys_.clear();
}

ProgramEnd WindowBackend::run_program(Screen& screen, const ProgramRun& run) {
    present(screen);
    // The program runs beside the window, which keeps its picture up and drops
    // the keys meant for the program; what it writes shows at the cursor after.
    std::string output;
    std::atomic<bool> done{false};
    ProgramEnd end;
    // However the run ends, the window is told it did.
    struct TellDone {
        std::atomic<bool>& done;
        std::uint32_t event;
        ~TellDone() {
            done = true;
            if (event == NO_EVENT) return;
            SDL_Event wake{};
            wake.type = event;
            SDL_PushEvent(&wake);
        }
    };
    con::Thread runner = con::start_thread([&] {
        const TellDone tell{done, program_done_};
        end = spawn_and_wait(run, &output);
    });
    taking_keys_ = false;
    while (!done) {
        pump(program_done_ == NO_EVENT ? PROGRAM_POLL_MS : -1);
        refresh(screen);
    }
    runner.join();
    pump(0);
    taking_keys_ = true;
    STDOUT_WRITE(output.c_str());
    return end;
}

}  // namespace con::win

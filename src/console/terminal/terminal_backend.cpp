// The console on the process's terminal: the model painted at the top-left,
// keys read and decoded, the terminal put back however the program ends.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <thread>

#include "answers.h"
#include "console/attach.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/keys.h"
#include "console/mouse.h"
#include "console/own_screen.h"
#include "console/text_mode.h"
#include "console/spawn.h"
#include "os/descriptors.h"
#include "display.h"
#include "held_modifiers.h"
#include "key_decoder.h"
#include "keyboard_protocol.h"
#include "mouse_reports.h"
#include "palette.h"
#include "resize.h"
#include "screen_record.h"
#include "signals.h"
#include "terminal.h"
#include "terminfo.h"
#include "tty.h"

namespace con {

namespace {

using Clock = std::chrono::steady_clock;

// Short enough to feel instant, long enough for a sequence to arrive whole.
constexpr int ESCAPE_DELAY_MS = 25;

int escape_delay_ms() {
    const char* text = std::getenv("ESCDELAY");
    if (!text || !*text) return ESCAPE_DELAY_MS;
    char* end = nullptr;
    const long ms = std::strtol(text, &end, 10);
    if (*end || ms < 0 || ms > 10000) return ESCAPE_DELAY_MS;
    return static_cast<int>(ms);
}

// A terminal answers its device attributes at once; this is for a slow link.
constexpr int PROTOCOL_ANSWER_MS = 1000;
// A window that honours the request for a larger size follows it sooner.
constexpr int GROW_WAIT_MS = 500;

// The style the user had, as the terminal told it; 0 is no one's choice (xterm
// and st read it as a blinking block), so terminfo's reset stands then.
std::string user_cursor_bytes(const term::Capabilities& caps, int style) {
    if (style >= 1 && style < static_cast<int>(caps.cursor_style.size()) && !caps.cursor_style[style].empty())
        return caps.cursor_style[style];
    return caps.cursor_style[0];
}

// The backend cannot keep the terminal safe: why, in one line.
struct CannotStart {
    std::string why;
};

// The keys that leave at the size notice shown at start.
bool leaves_at_notice(std::uint16_t k) {
    const char c = static_cast<char>(k & 0xFF);
    return k == key::ESC || c == 'q' || c == 'Q' || c == 'x' || c == 'X';
}

bool asks_for_window(std::uint16_t k) {
    const char c = static_cast<char>(k & 0xFF);
    return c == 'w' || c == 'W';
}

class TerminalBackend final : public Backend {
public:
    TerminalBackend(int in, int out, const term::Capabilities& caps, const termios& original,
                    const termios& raw, WindowOffer offer);
    ~TerminalBackend() override;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    void present(const Screen& screen) override;
    std::optional<std::uint16_t> read_key(const Screen& screen, bool wait) override;
    std::optional<std::uint16_t> peek_key(const Screen& screen) override;
    void tone(unsigned hz, unsigned ms) override;
    void delay(unsigned ms) override;
    std::time_t clock() override { return std::time(nullptr); }
    ProgramEnd run_program(Screen& screen, const ProgramRun& run) override;
    void finish(const Screen& screen) override;
    bool monochrome() const override { return term::colour_mode(caps_) == term::ColourMode::monochrome; }
    ScreenSize screen_size() const override { return text_mode_size({size_.columns, size_.rows}); }

private:
    // The program's own terminal settings, and what undoes them.
    std::string taking_bytes() const { return taking_bytes(protocol_); }
    std::string taking_bytes(const term::KeyboardProtocol& protocol) const;
    std::string releasing_bytes() const { return releasing_bytes(user_cursor_, protocol_); }
    std::string releasing_bytes(const std::string& cursor, const term::KeyboardProtocol& protocol) const;
    // Dying or stopping with this many rows, what brings the shell's prompt
    // below the screen.
    std::string below_bytes(int rows) const;
    // Why the handlers could not keep what a signal must send, or "".
    std::string restore_room_error() const;
    std::string alternate_screen_bytes(bool enter) const;
    // What makes the screen blank at start, keeping what it showed.
    std::string clearing_at_start() const;
    // What only the end undoes: the size asked for at start, while it holds.
    std::string ending_bytes() const;
    // Takes the raw modes and the signals: the bytes that take the screen,
    // left to the caller to send.
    std::string take_modes();
    void release(const std::string& last_bytes);
    void note_size();
    void ask_to_grow();
    std::string notice_bytes() const {
        if (sized_) return term::move_to(0, 0) + term::grow_line(size_);
        return term::size_notice_bytes(size_, term::move_to, {at_start_, at_start_ && offer_, window_refused_});
    }
    // The model shows as it stands: the terminal holds it, and a screen sized
    // by the terminal has taken its size (until then the key RESIZE waits).
    bool shows(const Screen& screen) const { return fits_ && (!sized_ || screen.size() == screen_size()); }
    // Tells the program of a size its screen does not have, with one key.
    void tell_of_size(const Screen& screen);
    // Too small since the start: keys are read only to see one that leaves.
    bool notice_at_start() const { return !fits_ && at_start_; }
    void leave_on_key_at_notice();
    // W at the notice: the window takes over, or the notice tells why not.
    void move_to_window();
    void repaint(const Screen& screen);
    void handle_events(const Screen& screen);
    // One look at the terminal for keys; false when none can come now.
    bool gather(const Screen& screen, bool wait);
    void send(const std::string& bytes) { os::write_all(out_, bytes.data(), bytes.size()); }
    // Sends bytes holding the terminal's questions: their answers are awaited
    // from now on.
    void send_questions(const std::string& bytes) {
        if (os::write_all(out_, bytes.data(), bytes.size()) == 0) answers_.expect(PROTOCOL_ANSWER_MS);
    }
    void decode(std::string_view bytes);
    // Queues decoded keys and follows the lock states the decoder read with them.
    void take_decoded(const std::vector<term::DecodedKey>& keys);
    // Bytes from the terminal: its answers while they are awaited, else keys.
    void take_input(std::string_view bytes);
    // The answers came (or the time for them is out): the protocol goes on
    // where the terminal has it, and the user's cursor style is known.
    void answered(const term::TerminalAnswers& answers);
    // Before the terminal is handed back, the answers still due are read,
    // so that none reaches the shell and the user's cursor is put back.
    void settle_answers();

    int in_, out_;
    term::Capabilities caps_;
    termios original_, raw_;
    term::Display display_;
    term::KeyDecoder decoder_;
    bool entry_keys_known_ = false;  // the entry's key strings are in decoder_
    term::KeyboardProtocol protocol_;
    term::AnswerReader answers_;
    term::ScreenRecord record_;
    std::deque<term::DecodedKey> keys_;
    Clock::time_point escape_deadline_{};
    int escape_delay_ = escape_delay_ms();
    term::TermSize size_{};
    bool fits_ = true;
    bool at_start_ = true;  // the terminal has not fitted yet
    term::TermSize start_size_{}, grown_to_{};  // when the request at start changed it
    std::string user_cursor_;
    bool active_ = false;
    // The screen has the terminal's size (text_mode.h).
    bool sized_ = screen_sized_by_backend();
    WindowOffer offer_;
    std::string window_refused_;
};

TerminalBackend::TerminalBackend(int in, int out, const term::Capabilities& caps, const termios& original,
                                 const termios& raw, WindowOffer offer)
    : in_(in),
      out_(out),
      caps_(caps),
      original_(original),
      raw_(raw),
      display_(caps_, term::move_to),
      offer_(sized_ ? WindowOffer() : std::move(offer)) {
    // Before the terminal is touched: nothing is left to undo.
    if (std::string why = restore_room_error(); !why.empty()) throw CannotStart{std::move(why)};
    // A signal while the protocol's answer is awaited still puts the modes back.
    term::guard_terminal(in_, original_, raw_);
    term::install_signal_handlers();
    // Without cursor styles the program never changes the user's, so it need
    // not ask. The first screen does not wait for the answers: they are read
    // with the keys. The questions, the switch of modes and the clearing go
    // out in one write, made once the modes are raw, so that no answer echoes.
    user_cursor_ = user_cursor_bytes(caps_, -1);
    std::string opening = term::terminal_questions(!caps_.cursor_style[1].empty()) + take_modes();
    // A screen sized by the terminal waits for it to grow, asking nothing.
    const bool small = !fits_ && !sized_;
    if (small) {
        // The questions go out before the wait for a resize.
        send_questions(opening);
        opening.clear();
        ask_to_grow();
    }
    // Still too small, the notice shows until a resize makes room.
    opening += caps_.sgr0 + clearing_at_start() + (fits_ ? std::string() : notice_bytes());
    if (small) send(opening);
    else send_questions(opening);
}

TerminalBackend::~TerminalBackend() {
    if (active_) release(caps_.sgr0 + "\r\n");
}

// On a screen of its own the program leaves it whenever it hands the
// terminal back (a stop, a program run, the end), so the shell's screen shows;
// the mouse's reports, when asked for, stop then, so the user's selecting of
// text comes back with it.
std::string TerminalBackend::taking_bytes(const term::KeyboardProtocol& protocol) const {
    return alternate_screen_bytes(true) + caps_.keypad_on + caps_.wrap_off + protocol.push_bytes() +
           std::string(terminal_mouse() ? term::MOUSE_ON : "");
}

std::string TerminalBackend::releasing_bytes(const std::string& cursor, const term::KeyboardProtocol& protocol) const {
    return std::string(terminal_mouse() ? term::MOUSE_OFF : "") + caps_.sgr0 + caps_.show_cursor + cursor +
           caps_.keypad_off + caps_.wrap_on + protocol.pop_bytes() + alternate_screen_bytes(false);
}

// On a screen of its own, the user's screen comes back with its cursor.
std::string TerminalBackend::below_bytes(int rows) const {
    const int bottom = std::min(rows, sized_ ? MAX_SCREEN_ROWS : SCREEN_ROWS) - 1;
    return alternate_screen_bytes(false).empty() ? term::move_to(std::max(bottom, 0), 0) + "\r\n" : std::string();
}

// The most the terminal may ask to be kept: the protocol on, the longest
// cursor style, the lowest row. A size request is a few bytes.
std::string TerminalBackend::restore_room_error() const {
    term::KeyboardProtocol on;
    on.start(true);
    std::size_t restore = 0;
    for (const std::string& cursor : caps_.cursor_style)
        restore = std::max(restore, releasing_bytes(cursor, on).size() + below_bytes(MAX_SCREEN_ROWS).size());
    const std::size_t resume = taking_bytes(on).size();
    const auto too_long = [](const char* what, std::size_t length, std::size_t room) {
        return "the terminal's entry " + std::string(what) + " in " + std::to_string(length) + " bytes, more than the " +
               std::to_string(room) + " kept for a signal";
    };
    if (restore > term::RESTORE_ROOM) return too_long("puts the terminal back", restore, term::RESTORE_ROOM);
    if (resume > term::RESUME_ROOM) return too_long("takes the terminal again", resume, term::RESUME_ROOM);
    return {};
}

std::string TerminalBackend::alternate_screen_bytes(bool enter) const {
    if (!own_screen() || caps_.enter_alternate.empty() || caps_.leave_alternate.empty()) return {};
    return enter ? caps_.enter_alternate : caps_.leave_alternate;
}

// On the user's own screen what it showed goes up into the terminal's
// history, whole, as the program's first lines push it: a line feed for
// every row, from the bottom one. An alternate screen has no history.
std::string TerminalBackend::clearing_at_start() const {
    if (!alternate_screen_bytes(true).empty()) return caps_.clear;
    const int rows = std::max(size_.rows, 1);
    return term::move_to(rows - 1, 0) + std::string(static_cast<std::size_t>(rows), '\n') + term::move_to(0, 0);
}

std::string TerminalBackend::ending_bytes() const {
    // A size the user has changed since is theirs.
    return grown_to_.rows > 0 && size_ == grown_to_ ? term::size_request(start_size_) : std::string();
}

void TerminalBackend::note_size() {
    size_ = term::terminal_size(out_, {caps_.entry_rows, caps_.entry_columns});
    fits_ = sized_ ? term::screen_fits(size_, MIN_SCREEN_SIZE) : term::screen_fits(size_);
    if (fits_) at_start_ = false;
    // They fit: the start measured the longest.
    (void)term::set_restore_bytes(releasing_bytes() + below_bytes(size_.rows), taking_bytes(), ending_bytes());
}

// Many terminals take the window-size request (xterm where its window
// operations are allowed, urxvt, ...): only what is missing is asked for.
void TerminalBackend::ask_to_grow() {
    const term::TermSize found = size_;
    send(term::size_request(term::fitting_size(found)));
    const auto deadline = Clock::now() + std::chrono::milliseconds(GROW_WAIT_MS);
    while (!fits_) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) break;
        pollfd fd{term::wake_fd(), POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left.count()) + 1) < 0 && errno != EINTR) break;
        if (term::take_resized()) note_size();
    }
    if (size_ == found) return;
    start_size_ = found;
    grown_to_ = size_;
    note_size();
}

void TerminalBackend::leave_on_key_at_notice() {
    if (!notice_at_start()) return;
    const auto first = std::find_if(keys_.begin(), keys_.end(), [this](const term::DecodedKey& k) {
        return leaves_at_notice(k.code) || (offer_ && asks_for_window(k.code));
    });
    if (first == keys_.end()) return;
    if (asks_for_window(first->code)) {
        keys_.erase(keys_.begin(), first + 1);
        move_to_window();
        return;
    }
    // None of the program's screen has shown: the terminal is left clear.
    release(caps_.sgr0 + caps_.clear);
    throw EndNow{};
}

void TerminalBackend::move_to_window() {
    std::string why;
    if (offer_(&why)) {
        release(caps_.sgr0 + caps_.clear);
        throw MovedToWindow{};
    }
    window_refused_ = why;
    send(caps_.sgr0 + caps_.clear + notice_bytes());
}

std::string TerminalBackend::take_modes() {
    tcsetattr(in_, TCSADRAIN, &raw_);
    term::guard_terminal(in_, original_, raw_);
    std::string bytes = taking_bytes();
    note_size();
    term::install_signal_handlers();
    active_ = true;
    return bytes;
}

void TerminalBackend::answered(const term::TerminalAnswers& answers) {
    protocol_.start(answers.has_protocol);
    user_cursor_ = user_cursor_bytes(caps_, answers.cursor_style);
    decoder_.set_lock_reports(protocol_.on());
    if (active_) {
        send(protocol_.push_bytes());
        note_size();  // what a signal puts back now holds the protocol and the style
    }
    decode(answers.other);
}

void TerminalBackend::settle_answers() {
    if (answers_.waiting()) answered(answers_.wait(in_));
}

void TerminalBackend::take_input(std::string_view bytes) {
    if (!answers_.waiting()) {
        decode(bytes);
    } else if (auto answers = answers_.feed(bytes)) {
        answered(*answers);
    }
}

void TerminalBackend::release(const std::string& last_bytes) {
    settle_answers();
    send(last_bytes + releasing_bytes() + ending_bytes());
    tcsetattr(in_, TCSADRAIN, &original_);
    term::remove_signal_handlers();
    active_ = false;
}

void TerminalBackend::repaint(const Screen& screen) {
    note_size();
    tell_of_size(screen);
    display_.invalidate();
    std::string out = caps_.sgr0 + caps_.clear;
    if (shows(screen)) out += display_.frame(screen);
    else if (!fits_) out += notice_bytes();
    send(out);
}

void TerminalBackend::tell_of_size(const Screen& screen) {
    if (!sized_ || !fits_) return;
    // One key tells of the latest size, whatever came between.
    keys_.erase(std::remove(keys_.begin(), keys_.end(), term::DecodedKey{key::RESIZE}), keys_.end());
    if (screen.size() != screen_size()) keys_.push_back({key::RESIZE});
}

void TerminalBackend::handle_events(const Screen& screen) {
    const bool resized = term::take_resized();
    const bool resumed = term::take_resumed();
    if (resized || resumed) repaint(screen);
}

void TerminalBackend::present(const Screen& screen) {
    handle_events(screen);
    if (shows(screen)) send(display_.frame(screen));
    record_.screen(screen);
}

bool TerminalBackend::gather(const Screen& screen, bool wait) {
    handle_events(screen);
    // Made large enough at last: the keys kept meanwhile are ready.
    if (!keys_.empty() && !notice_at_start()) return true;
    if (answers_.waiting() && answers_.left_ms() == 0) answered(answers_.give_up());
    int timeout = wait ? -1 : 0;
    // The answers' time running out ends the wait too, to let their bytes go as keys.
    if (wait && answers_.waiting()) timeout = answers_.left_ms() + 1;
    if (decoder_.pending()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(escape_deadline_ - Clock::now());
        if (left.count() <= 0) {
            std::vector<term::DecodedKey> keys;
            decoder_.flush(&keys);
            take_decoded(keys);
            return true;
        }
        // Bytes that may yet grow into a sequence: a read that waits sleeps
        // until they do or the delay ends; one that does not says no key yet.
        if (wait) timeout = static_cast<int>(left.count()) + 1;
    }
    // While the notice is up, keys wait in the terminal until the screen
    // shows; at start they are read, to see one that leaves, and kept.
    pollfd fds[2] = {{term::wake_fd(), POLLIN, 0}, {in_, POLLIN, 0}};
    const int n = poll(fds, fits_ || notice_at_start() ? 2 : 1, timeout);
    if (n < 0) {
        if (errno == EINTR) return true;
        throw KeysExhausted("the terminal cannot be read");
    }
    if (n == 0) return wait;
    if (fds[0].revents) return true;  // handle_events sees to it
    if (fds[1].revents & POLLIN) {
        char bytes[256];
        const ssize_t got = read(in_, bytes, sizeof bytes);
        if (got < 0) return errno == EINTR || errno == EAGAIN;
        if (got == 0) throw KeysExhausted("the terminal has gone away");
        take_input(std::string_view(bytes, static_cast<std::size_t>(got)));
        if (decoder_.pending()) escape_deadline_ = Clock::now() + std::chrono::milliseconds(escape_delay_);
        return true;
    }
    throw KeysExhausted("the terminal hung up or failed");
}

void TerminalBackend::decode(std::string_view bytes) {
    if (!entry_keys_known_) {
        for (const term::EntryKey& k : term::load_keys()) decoder_.add_sequence(k.bytes, k.code, k.mods);
        entry_keys_known_ = true;
    }
    std::vector<term::DecodedKey> keys;
    decoder_.feed(bytes, &keys);
    take_decoded(keys);
}

void TerminalBackend::take_decoded(const std::vector<term::DecodedKey>& keys) {
    keys_.insert(keys_.end(), keys.begin(), keys.end());
    if (auto locks = decoder_.take_locks()) term::follow_locks(*locks);
}

std::optional<std::uint16_t> TerminalBackend::read_key(const Screen& screen, bool wait) {
    present(screen);
    for (leave_on_key_at_notice(); keys_.empty() || notice_at_start(); leave_on_key_at_notice()) {
        if (!gather(screen, wait) && !wait) return std::nullopt;
    }
    const term::DecodedKey k = keys_.front();
    keys_.pop_front();
    // The shift bits are those of the key read last; a new size is no key.
    if (k.code != key::RESIZE) term::hold_modifiers(k.mods);
    return k.code;
}

std::optional<std::uint16_t> TerminalBackend::peek_key(const Screen& screen) {
    present(screen);
    for (leave_on_key_at_notice(); keys_.empty() || notice_at_start(); leave_on_key_at_notice()) {
        if (!gather(screen, false)) return std::nullopt;
    }
    return keys_.front().code;
}

void TerminalBackend::tone(unsigned hz, unsigned ms) {
    record_.tone(model(), hz, ms);
    // The speaker's shortest clicks have no bell worth ringing.
    if (ms >= 10) send(caps_.beep);
}

void TerminalBackend::delay(unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

ProgramEnd TerminalBackend::run_program(Screen& screen, const ProgramRun& run) {
    present(screen);
    settle_answers();
    // The program's output continues at the cursor, on the screen as it stands.
    send(term::move_to(screen.cur_y - 1, screen.cur_x - 1) + releasing_bytes());
    tcsetattr(in_, TCSADRAIN, &original_);
    term::hand_over_signals();
    const ProgramEnd end = spawn_and_wait(run, nullptr);
    term::take_back_signals();
    // What was typed meanwhile and the program left unread is not the menu's
    // (a DOS game reads its own window); the window drops such keys too.
    tcsetattr(in_, TCSAFLUSH, &raw_);
    send(taking_bytes());
    term::take_resized();
    repaint(screen);
    return end;
}

void TerminalBackend::finish(const Screen& screen) {
    if (!active_) return;
    present(screen);
    std::string out = caps_.sgr0;
    if (fits_) {
        // The rows below the cursor's are cleared, so the shell's prompt comes
        // straight after the last line written.
        if (screen.cur_y < size_.rows) out += term::move_to(screen.cur_y, 0) + caps_.clear_to_end;
        out += term::move_to(screen.cur_y - 1, screen.cur_x - 1);
    } else {
        out += caps_.clear;
        for (int y = 1; y <= screen.cur_y; ++y) {
            for (int x = 1; x <= std::min(screen.cols, size_.columns); ++x)
                out += term::attribute_pen(screen.at(x, y).attr, caps_, screen.bright_backgrounds) + cp437_utf8(screen.at(x, y).ch);
            out += caps_.sgr0 + (y < screen.cur_y ? "\r\n" : "");
        }
        out += "\r";
    }
    release(out);
}

}  // namespace

std::unique_ptr<Backend> make_terminal_backend(std::string* error, WindowOffer offer) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        *error = "standard input and output must be a terminal";
        return nullptr;
    }
    const char* name = std::getenv("TERM");
    if (!name || !*name || std::string_view(name) == "dumb") {
        *error = "TERM does not name a terminal that can show the screen";
        return nullptr;
    }
    term::Capabilities caps;
    if (!term::load_capabilities(name, STDOUT_FILENO, &caps, error)) return nullptr;
    termios original{}, raw{};
    if (!term::raw_modes(STDIN_FILENO, &original, &raw, error)) return nullptr;
    try {
        return std::make_unique<TerminalBackend>(STDIN_FILENO, STDOUT_FILENO, caps, original, raw, std::move(offer));
    } catch (const CannotStart& e) {
        *error = e.why;
        return nullptr;
    }
}

}  // namespace con

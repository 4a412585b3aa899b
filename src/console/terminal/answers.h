// What the terminal tells at start, asked in one round: whether it has the
// keyboard protocol (CSI ? u) and the cursor style it shows (DECRQSS for
// SP q), then its primary device attributes, which every terminal answers, so
// that the end of the answers is known without waiting out the time.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace con::term {

struct TerminalAnswers {
    bool complete = false;      // the attributes came, so nothing more will
    bool has_protocol = false;  // the protocol's query was answered before them
    int cursor_style = -1;      // the style it reported (0..6), -1 when none
    std::string other;          // bytes that belong to none (keys typed)
};
TerminalAnswers scan_answers(std::string_view bytes);

// The questions; without ask_cursor the cursor style is left unasked (a
// terminal without the styles may show a request it does not know).
std::string terminal_questions(bool ask_cursor);

// The answers read as they come, so that no screen waits for them: the bytes
// read from the terminal pass through here until the attributes come or the
// time is out; then a late answer is noise the key decoder drops.
class AnswerReader {
public:
    // The questions have been sent: their answers are awaited from now on.
    void expect(int timeout_ms);
    bool waiting() const { return waiting_; }
    // Milliseconds left to wait for them (0: the time is out).
    int left_ms() const;
    // Takes bytes read from the terminal; the answers once complete.
    std::optional<TerminalAnswers> feed(std::string_view bytes);
    // The time is out: no protocol, no style, and what was read as keys typed.
    TerminalAnswers give_up();
    // Reads in (in raw mode) until the answers come or the time is out.
    TerminalAnswers wait(int in);

private:
    bool waiting_ = false;
    std::chrono::steady_clock::time_point deadline_{};
    std::string got_;
};

}  // namespace con::term

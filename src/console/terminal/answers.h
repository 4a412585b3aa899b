// What the terminal tells at start, asked in one round: whether it has the
// keyboard protocol (CSI ? u) and the cursor style it shows (DECRQSS for
// SP q), then its primary device attributes, which every terminal answers, so
// that the end of the answers is known without waiting out the time.
#pragma once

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

// Asks on out (in already in raw mode) and waits at most timeout_ms for the
// answers; without the attributes in time, a late answer is noise the key
// decoder drops.
TerminalAnswers ask_terminal(int in, int out, bool ask_cursor, int timeout_ms);

}  // namespace con::term

/*
 * Asks the terminal its questions and sorts the replies from typed keys. AnswerReader gathers
 * bytes in got_, and each feed scans the whole buffer again, so an answer split between reads is
 * still found. The attributes, asked last, end the round; give_up ends it when time runs out.
 * expect must come before wait, which otherwise gives up at once.
 */
#include "answers.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "tty.h"

namespace con::term {

namespace {

constexpr std::string_view PROTOCOL_QUERY = "\x1b[?u";
constexpr std::string_view CURSOR_QUERY = "\x1bP$q q\x1b\\";
constexpr std::string_view ATTRIBUTES_QUERY = "\x1b[c";

// The length of a whole answer CSI ? digits-and-semicolons <final> at s, or 0.
std::size_t answer_length(std::string_view s, char final) {
    constexpr std::string_view lead_in = "\x1b[?";
    if (!s.starts_with(lead_in)) return 0;
    for (std::size_t i = lead_in.size(); i < s.size(); ++i) {
        const char c = s[i];
        // ESC [ ? 2 5 u gives 6 when final is 'u', but 0 when it is 'c', since u is then neither
        // digit nor semicolon.
        if (c == final) return i + 1;
        if ((c < '0' || c > '9') && c != ';') return 0;
    }
    return 0;
}

// The length of a whole status report DCS digit $ r ... ST at s, or 0; the
// style in *style when it is a valid report of SP q.
std::size_t status_report_length(std::string_view s, int* style) {
    if (!s.starts_with("\x1bP") || s.size() < 5 || s.substr(3, 2) != "$r") return 0;
    const std::size_t end = s.find("\x1b\\", 5);
    if (end == std::string_view::npos) return 0;
    const std::string_view body = s.substr(5, end - 5);
    if (s[2] == '1' && body.size() == 3 && body[0] >= '0' && body[0] <= '6' && body.substr(1) == " q")
        *style = body[0] - '0';
    return end + 2;
}

}  // namespace

TerminalAnswers scan_answers(std::string_view bytes) {
    TerminalAnswers a;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::string_view rest = bytes.substr(i);
        const std::size_t flags = answer_length(rest, 'u');
        const std::size_t attributes = answer_length(rest, 'c');
        const std::size_t report = status_report_length(rest, &a.cursor_style);
        if (flags > 0) {
            a.has_protocol = true;
            i += flags;
        } else if (report > 0) {
            i += report;
        } else if (attributes > 0) {
            a.complete = true;
            a.other.append(bytes.substr(i + attributes));
            return a;
        } else {
            // A cut-off answer lands here too; feed discards that result and scans again once more
            // bytes are in.
            a.other += bytes[i++];
        }
    }
    return a;
}

std::string terminal_questions(bool ask_cursor) {
    std::string ask(PROTOCOL_QUERY);
    if (ask_cursor) ask += CURSOR_QUERY;
    return ask += ATTRIBUTES_QUERY;
}

void AnswerReader::expect(int timeout_ms) {
    got_.clear();
    waiting_ = true;
    deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
}

int AnswerReader::left_ms() const {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

std::optional<TerminalAnswers> AnswerReader::feed(std::string_view bytes) {
    got_.append(bytes);
    TerminalAnswers answers = scan_answers(got_);
    if (!answers.complete) return std::nullopt;
    waiting_ = false;
    got_.clear();
    return answers;
}

TerminalAnswers AnswerReader::give_up() {
    TerminalAnswers answers = scan_answers(got_);
    // Without the attributes the round counts as unanswered, even if a whole protocol answer was
    // read; the typed bytes in other are kept.
    answers.has_protocol = false;
    answers.cursor_style = -1;
    got_.clear();
    waiting_ = false;
    return answers;
}

TerminalAnswers AnswerReader::wait(int in) {
    while (waiting_) {
        const int left = left_ms();
        if (left == 0) break;
        pollfd fd{in, POLLIN, 0};
        const int n = poll(&fd, 1, left);
        // The deadline stays fixed, so a retry after a signal waits only for the time that
        // remains.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || !(fd.revents & POLLIN)) break;
        char bytes[256];
        const ssize_t r = read(in, bytes, sizeof bytes);
        if (r < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (r <= 0) break;
        if (auto answers = feed(std::string_view(bytes, static_cast<std::size_t>(r)))) return *answers;
    }
    return give_up();
}

}  // namespace con::term

#include "keyboard_protocol.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "console/console.h"
#include "console/keys.h"
#include "tty.h"

namespace con::term {

namespace {

// The query (CSI ? u) and the device attributes request (CSI c).
constexpr std::string_view kAsk = "\x1b[?u\x1b[c";

// The length of a whole answer CSI ? digits-and-semicolons <final> at s, or 0.
std::size_t answer_length(std::string_view s, char final) {
    constexpr std::string_view kStart = "\x1b[?";
    if (!s.starts_with(kStart)) return 0;
    for (std::size_t i = kStart.size(); i < s.size(); ++i) {
        const char c = s[i];
        if (c == final) return i + 1;
        if ((c < '0' || c > '9') && c != ';') return 0;
    }
    return 0;
}

}  // namespace

ProtocolAnswers scan_answers(std::string_view bytes) {
    ProtocolAnswers a;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::string_view rest = bytes.substr(i);
        const std::size_t flags = answer_length(rest, 'u');
        const std::size_t attributes = answer_length(rest, 'c');
        if (flags > 0) {
            a.has_protocol = true;
            i += flags;
        } else if (attributes > 0) {
            a.complete = true;
            a.other.append(bytes.substr(i + attributes));
            return a;
        } else {
            a.other += bytes[i++];
        }
    }
    return a;
}

void KeyboardProtocol::start(int in, int out, int timeout_ms, std::string* typed) {
    on_ = false;
    if (!write_all(out, kAsk)) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    std::string got;
    ProtocolAnswers answers;
    while (!answers.complete) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd fd{in, POLLIN, 0};
        const int n = poll(&fd, 1, static_cast<int>(left.count()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || !(fd.revents & POLLIN)) break;
        char bytes[256];
        const ssize_t r = read(in, bytes, sizeof bytes);
        if (r < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (r <= 0) break;
        got.append(bytes, static_cast<std::size_t>(r));
        answers = scan_answers(got);
    }
    // Without the attributes in time, a late answer is noise the decoder drops.
    on_ = answers.complete && answers.has_protocol;
    *typed += answers.other;
}

void follow_locks(LockState locks) {
    set_keyboard_flags(key::CAPS_LOCK_FLAG | key::NUM_LOCK_FLAG,
                       (locks.caps ? key::CAPS_LOCK_FLAG : 0) | (locks.num ? key::NUM_LOCK_FLAG : 0));
}

}  // namespace con::term

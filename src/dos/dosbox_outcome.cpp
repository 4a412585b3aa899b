#include "dos/dosbox_outcome.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "dos/dosbox.h"

namespace dos {

namespace {

// The log, emptied; /dev/null when it cannot be made (path is then cleared),
// so DOSBox's own lines never reach the screen.
int open_log(std::string& path) {
    if (!path.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) return fd;
    }
    path.clear();
    return open("/dev/null", O_WRONLY | O_CLOEXEC);
}

// The lines DOSBox logs when it stops before running anything ("Exit to
// error: ...") or cannot mount an image; either way it ends with status 0.
struct LogMark {
    std::string_view mark;
    std::string_view said_as;  // what the line is taken to mean
    bool keeps_mark;           // the mark is part of the reason
};
constexpr LogMark LOG_MARKS[] = {
    {"Exit to error: ", "DOSBox stopped: ", false},
    {"Loaded image has no valid magicnumbers", "DOSBox could not mount a floppy image: ", true},
};

// The first line marked so, as one short line, or "".
std::string reason_in_log(const std::string& log) {
    std::ifstream in(log, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        for (const LogMark& m : LOG_MARKS) {
            const auto at = line.find(m.mark);
            if (at == std::string::npos) continue;
            std::string reason;
            for (const char c : line.substr(m.keeps_mark ? at : at + m.mark.size()))
                if (static_cast<unsigned char>(c) >= 0x20) reason += c;
            while (!reason.empty() && (reason.back() == ' ' || reason.back() == '!')) reason.pop_back();
            return std::string(m.said_as) + reason.substr(0, 160);
        }
    }
    return {};
}

// What went wrong with DOSBox, or "" when it ran and ended well.
std::string failure(const std::string& emulator, const con::ProgramEnd& end,
                    const std::string& log) {
    if (!end.started)
        return "DOS programs run in DOSBox, but \"" + emulator +
               "\" cannot be started: install the dosbox package or set QX_DOSBOX";
    const std::string see = log.empty() ? std::string() : ": see " + log;
    if (WIFSIGNALED(end.wait_status)) {
        const int sig = WTERMSIG(end.wait_status);
        // The user's Ctrl+C or Ctrl+\ ended the game, as it may any other.
        if (sig == SIGINT || sig == SIGQUIT) return {};
        return "DOSBox was ended by signal " + std::to_string(sig) + " (" + strsignal(sig) + ")" +
               see;
    }
    if (WIFEXITED(end.wait_status) && WEXITSTATUS(end.wait_status) != 0)
        return "DOSBox failed with exit status " + std::to_string(WEXITSTATUS(end.wait_status)) +
               see;
    if (const std::string reason = log.empty() ? "" : reason_in_log(log); !reason.empty())
        return reason + see;
    return {};
}

}  // namespace

std::string run_logged_dosbox(const DosboxSetup& setup, const DosboxCall& call, LoggedStart start,
                              con::ProgramEnd* ended) {
    std::string log = dosbox_log_path();
    const int fd = open_log(log);
    const con::ProgramEnd end = start({call.argv, fd, call.environment});
    if (fd >= 0) close(fd);
    if (ended) *ended = end;
    return failure(setup.emulator, end, log);
}

}  // namespace dos

/*
 * Works out terminal settings without applying them: raw_modes fills two structures from the
 * device, and the caller puts *raw in force.
 */
#include "tty.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace con::term {

bool raw_modes(int fd, termios* original, termios* raw, std::string* error) {
    if (tcgetattr(fd, original) != 0) {
        *error = std::string("cannot read the terminal's modes: ") + std::strerror(errno);
        return false;
    }
    *raw = *original;
    // With ICRNL off Enter arrives as carriage return.
    raw->c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw->c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN);
    raw->c_cflag &= ~(CSIZE | PARENB);
    raw->c_cflag |= CS8;
    // A read waits for one byte, with no time limit.
    raw->c_cc[VMIN] = 1;
    raw->c_cc[VTIME] = 0;
    return true;
}

TermSize terminal_size(int fd, TermSize fallback) {
    winsize ws{};
    // A terminal may answer 0x0, which counts as no answer.
    if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) return {ws.ws_row, ws.ws_col};
    return fallback;
}

}  // namespace con::term

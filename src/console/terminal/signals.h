// The terminal is put back on every way out: the ending signals (TERM, HUP,
// INT, QUIT) and the crash signals put it back and then take their earlier
// action; Ctrl+Z puts it back, stops, and on resumption takes it again.
// Everything a handler needs is kept here in plain buffers.
#pragma once

#include <termios.h>

#include <cstddef>
#include <string_view>

namespace con::term {

// The terminal the handlers look after: fd, its modes as found and as the
// program uses them, and the bytes that undo the program's own settings
// (restore) and set them again (resume), and what only the end undoes, after
// restore (ending).
void guard_terminal(int fd, const termios& original, const termios& raw);
// The room for each, in the handlers' own buffers: the longest restore of the
// terminals tested is 56 bytes (xterm's), the longest resume 35.
constexpr std::size_t RESTORE_ROOM = 256, RESUME_ROOM = 256, ENDING_ROOM = 64;
// False, and nothing changed, when one does not fit its room: a restore cut
// short could leave the terminal inside a sequence.
[[nodiscard]] bool set_restore_bytes(std::string_view restore, std::string_view resume,
                                     std::string_view ending = {});

void install_signal_handlers();
// Back to the actions found at install.
void remove_signal_handlers();
// While another program has the terminal: the interrupt keys are its own, and
// Ctrl+Z stops the whole job as the shell expects.
void hand_over_signals();
void take_back_signals();

// Readable when a resize or a resumption wants attention.
int wake_fd();
// Whether the terminal was resized or resumed since the last call; clears.
bool take_resized();
bool take_resumed();

}  // namespace con::term

// What presents the screen model and delivers keys. The model is the truth; a
// backend only shows it, so every screen effect is testable without a terminal.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cells.h"

namespace con {

// Thrown by a backend whose key supply has ended (a headless script ran out, or
// the terminal went away): waiting would never end.
struct KeysExhausted : std::runtime_error {
    KeysExhausted() : std::runtime_error("the key script ran out while the program waited for a key") {}
    explicit KeysExhausted(const char* why) : std::runtime_error(why) {}
};

class Backend {
public:
    virtual ~Backend() = default;

    // Shows the model as it stands.
    virtual void present(const Screen& screen) = 0;
    // The next key as an enhanced (INT 16h 10h) code. With wait, blocks until
    // one comes (or throws KeysExhausted); without, nullopt when none waits.
    virtual std::optional<std::uint16_t> read_key(const Screen& screen, bool wait) = 0;
    // Keys are looked at without being taken.
    virtual std::optional<std::uint16_t> peek_key(const Screen& screen) = 0;
    // A tone that sounded for ms milliseconds, told when it stops.
    virtual void tone(unsigned hz, unsigned ms) = 0;
    virtual void delay(unsigned ms) = 0;
    virtual std::time_t clock() = 0;
    // Runs a host program with the screen handed over; its output continues at
    // the cursor. Returns false when it could not be started.
    virtual bool run_program(Screen& screen, const std::vector<std::string>& argv) = 0;
    // A command line handed to the interpreter, for the record.
    virtual void command_line(const std::string&) {}
    // The program is ending: leave the last screen readable.
    virtual void finish(const Screen& screen) = 0;
    // A display with no colours: the console then reports video mode 7.
    virtual bool monochrome() const { return false; }
};

// Installs the backend the console talks to (not owned); nullptr detaches.
void attach(Backend* backend, bool monochrome = false);
Screen& model();

// Interpreter for command lines when COMSPEC is unset: returns 0 when the
// command did its work, -1 otherwise (SYSTEM gives 0 either way: it ran).
using Interpreter = int (*)(const char* line);
void set_interpreter(Interpreter interpreter);

// Runs argv on the host with the terminal handed over (through the backend).
bool run_host_program(const std::vector<std::string>& argv);

// How a host program ended: whether it started, and its status as waitpid
// gives it.
struct ProgramEnd {
    bool started = false;
    int wait_status = 0;
};
// As run_host_program, but the program's standard output and error go to the
// open file output_fd, never to the screen, and environment (NAME=VALUE)
// is added to what it inherits.
ProgramEnd run_logged_program(const std::vector<std::string>& argv, int output_fd,
                              const std::vector<std::string>& environment = {});

// As run_logged_program, for a process that runs no console of its own: the
// program shares its terminal as it stands, and no backend is asked.
ProgramEnd run_logged_program_alone(const std::vector<std::string>& argv, int output_fd,
                                    const std::vector<std::string>& environment = {});

}  // namespace con

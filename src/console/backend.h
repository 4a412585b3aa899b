// What presents the screen model and delivers keys. The model is the truth; a
// backend only shows it, so every screen effect is testable without a terminal.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>

#include "cells.h"
#include "program_run.h"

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
    // Runs a host program with the screen handed over and waits for it; its
    // output goes where run says.
    virtual ProgramEnd run_program(Screen& screen, const ProgramRun& run) = 0;
    // A command line handed to the interpreter, for the record.
    virtual void command_line(const std::string&) {}
    // The program is ending: leave the last screen readable.
    virtual void finish(const Screen& screen) = 0;
    // A display with no colours: the console then reports video mode 7.
    virtual bool monochrome() const { return false; }
    // The text mode it can show, for a screen sized by its backend
    // (text_mode.h); a new one is told with the key RESIZE.
    virtual ScreenSize screen_size() const { return {}; }
    // The name the desktop shows for the screen, when the backend has one
    // (a window's title); others ignore it.
    virtual void set_title(const std::string&) {}
};

}  // namespace con

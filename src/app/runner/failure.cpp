/*
 * Prints failure lines to standard error, then repeats them in a window when one would be chosen.
 * The window lives just for this: it is attached as the console, written to, finished and
 * detached.
 */
#include "failure.h"

#include <cstdio>

#include "backends.h"
#include "choice.h"
#include "console/attach.h"
#include "console/backend.h"
#include "console/console.h"
#include "console/sdl_module.h"

namespace app {

namespace {

void show_in_window(const char* program, const std::vector<std::string>& lines) {
    std::string why;
    const con::SdlModule* sdl = con::sdl_module(&why);
    if (!sdl) return;
    const std::unique_ptr<con::Backend> window = con::open_window_for_failure(*sdl, window_title(program), &why);
    if (!window) return;
    // CPUTS takes no backend, so the window is attached before the lines are written. It is
    // detached again before the unique_ptr destroys it, or the console would keep a dangling
    // pointer.
    con::attach(window.get());
    put_failure_on_screen(program, lines);
    window->finish(con::model());
    con::attach(nullptr);
}

}  // namespace

void put_failure_on_screen(const char* program, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) con::CPUTS((std::string(program) + ": " + line + "\r\n").c_str());
}

void show_failure_in_window(const char* program, const std::vector<std::string>& lines) {
    if (!lines.empty() && window_would_be_chosen()) show_in_window(program, lines);
}

int report_failure(const char* program, const std::vector<std::string>& lines, int status) {
    for (const std::string& line : lines) std::fprintf(stderr, "%s: %s\n", program, line.c_str());
    // Standard error has the lines before a window can hold the program up.
    std::fflush(stderr);
    show_failure_in_window(program, lines);
    return status;
}

int report_failure(const char* program, const std::string& line, int status) {
    return report_failure(program, std::vector<std::string>{line}, status);
}

}  // namespace app

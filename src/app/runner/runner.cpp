#include "runner.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "console/audio/sound.h"
#include "console/backend.h"
#include "console/console.h"
#include "console/headless.h"
#include "console/sdl_module.h"
#include "dos/interpreter.h"
#include "choice.h"
#ifdef QX_HAVE_TERMINAL
#include "console/terminal/terminal.h"
#endif

namespace app {

namespace {

bool read_file(const char* path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    *text = s.str();
    return true;
}

// Runs body; a key script that runs out ends the program with its own status;
// an early end leaves its signal, if any, in *ending_signal.
int run_body(const char* program, const std::function<int()>& body, int* ending_signal) {
    try {
        return body();
    } catch (const con::KeysExhausted& e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
        return EXIT_KEYS_RAN_OUT;
    } catch (const con::EndNow& e) {
        *ending_signal = e.signal;
        return e.status;
    }
}

// With the console ended, a program that is to end by a signal meets it as
// the signal's own default action, so whoever waits for it sees it so.
int end_with(int status, int ending_signal) {
    if (ending_signal != 0) {
        std::fflush(nullptr);
        std::signal(ending_signal, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, ending_signal);
        sigprocmask(SIG_UNBLOCK, &only, nullptr);
        std::raise(ending_signal);
    }
    return status;
}

int run_headless(const char* program, const char* script_path, const std::function<int()>& body) {
    std::string script;
    if (!read_file(script_path, &script)) {
        std::fprintf(stderr, "%s: cannot read the key script %s\n", program, script_path);
        return EXIT_NO_CONSOLE;
    }
    const char* mono = std::getenv("QX_MONO");
    con::HeadlessBackend backend(mono && *mono && *mono != '0');
    if (const std::string error = backend.add_script(script); !error.empty()) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return EXIT_NO_CONSOLE;
    }
    const auto sound = con::audio::start_sound(program, true);
    if (!sound) return EXIT_NO_CONSOLE;
    con::attach(&backend, backend.monochrome());
    int ending_signal = 0;
    const int status = run_body(program, body, &ending_signal);
    backend.finish(con::model());
    const std::string record = con::screen_record(con::model(), backend.tones(), backend.commands());
    const char* out_path = std::getenv("QX_SCREEN_OUT");
    if (out_path && *out_path) {
        std::ofstream out(out_path, std::ios::binary);
        out << record;
        if (!out) std::fprintf(stderr, "%s: cannot write %s\n", program, out_path);
    } else {
        std::fwrite(record.data(), 1, record.size(), stdout);
    }
    con::attach(nullptr);
    return end_with(status, ending_signal);
}

// Runs body on backend; a backend that could not start (nullptr) is told by error.
int run_on(const char* program, std::unique_ptr<con::Backend> backend, const std::string& error,
           const std::function<int()>& body) {
    if (!backend) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return EXIT_NO_CONSOLE;
    }
    con::attach(backend.get(), backend->monochrome());
    int ending_signal = 0;
    const int status = run_body(program, body, &ending_signal);
    backend->finish(con::model());
    con::attach(nullptr);
    return end_with(status, ending_signal);
}

}  // namespace

int run_console_program(const char* program, const std::function<int()>& body) {
    con::set_interpreter(dos::run_builtin_command);
    ConsoleKind kind = ConsoleKind::terminal;
    std::string error;
    if (!choose_console(isatty(STDIN_FILENO) && isatty(STDOUT_FILENO), &kind, &error)) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return EXIT_NO_CONSOLE;
    }
    const char* keys = std::getenv("QX_KEYS");
    if (kind == ConsoleKind::headless) {
        if (keys && *keys) return run_headless(program, keys, body);
        std::fprintf(stderr, "%s: QX_CONSOLE=headless needs QX_KEYS to name a key script\n", program);
        return EXIT_NO_CONSOLE;
    }
    // The speaker is up before the console, so the first tone finds it.
    std::unique_ptr<con::audio::Sound> sound;
    const auto open_sound = [&] {
        sound = con::audio::start_sound(program, false);
        return sound != nullptr;
    };
    if (kind == ConsoleKind::window) {
        const con::SdlModule* sdl = con::sdl_module(&error);
        if (!sdl) return run_on(program, nullptr, error, body);
        // A wrong font or setting is told before any device opens.
        auto window = sdl->open_window(program, open_sound, &error);
        if (!window && error.empty()) return EXIT_NO_CONSOLE;  // the speaker's setting told why
        return run_on(program, std::move(window), error, body);
    }
#ifdef QX_HAVE_TERMINAL
    if (!open_sound()) return EXIT_NO_CONSOLE;
    auto terminal = con::make_terminal_backend(&error);
    return run_on(program, std::move(terminal), error, body);
#else
    std::fprintf(stderr, "%s: this build has no terminal console; set QX_KEYS to run headless\n", program);
    return EXIT_NO_CONSOLE;
#endif
}

}  // namespace app

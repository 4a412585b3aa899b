// The viewer on its own: vyk NAME... views the files named, in order (:n and
// :p go through them); a name that names no file is taken as a DOS name, whose
// wildcard matches are viewed in its place.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/runner/backends.h"
#include "app/runner/command_line.h"
#include "app/runner/console_options.h"
#include "app/runner/failure.h"
#include "app/runner/runner.h"
#include "console/mouse.h"
#include "console/own_screen.h"
#include "console/text_mode.h"
#include "copy_through.h"
#include "names.h"
#include "one_screen.h"
#include "os/environment.h"
#include "pager_options.h"
#include "vyk/name_list.h"
#include "vyk/spool.h"
#include "vyk/state.h"
#include "vyk/view.h"

namespace {

// As grep: 1 when nothing matches.
constexpr int EXIT_NO_MATCH = 1;
// The long options without a letter.
constexpr int OPTION_ENCODING = 256;
constexpr int OPTION_TABS = 257;
constexpr int OPTION_ART = 258;
constexpr int OPTION_RAW_CONTROL = 259;
constexpr int OPTION_NO_DECOMPRESS = 260;

constexpr char USAGE[] =
    "Usage: vyk [OPTION]... [--] [NAME]...\n"
    "View the files named, one after the other: :n and :p (or P) go to the next\n"
    "and the previous one. A NAME that names no file is looked up as a DOS name:\n"
    "any case, '\\' between folders, and the wildcards * and ?, whose matches are\n"
    "all viewed. With no NAME (standard input not a terminal) or with -, the\n"
    "standard input is viewed as it arrives. When standard output is a pipe or\n"
    "a file, everything named is copied there instead. A file or input that\n"
    "starts as gzip, xz, zstd or bzip2 data is shown decompressed.\n"
    "\n"
    "  --encoding=WHICH   cp437 (the PC's own), utf-8 (shown in the PC's glyphs)\n"
    "                     or auto (the default: UTF-8 when the first 64 KiB are,\n"
    "                     else the locale's for plain ASCII, else cp437)\n"
    "  --tabs=N           tab stops every N columns (1 to 64; 8); --art: as ANSI art\n"
    "  --raw-control      escapes and overstrikes as glyphs, not colours and bold\n"
    "  --no-decompress    show compressed files and input as they are\n"
    "  -X, --keep-screen  leave the viewer's last screen in the terminal; without\n"
    "                     it the screen from before comes back on leaving\n"
    "  --mouse            the mouse wheel scrolls in the terminal too, as in a\n"
    "                     window; most terminals then select text with Shift held\n"
    "  --window           view in a window of its own; --terminal: in the terminal\n"
    "  -h, --help         show this help and exit\n"
    "  -V, --version      show the version and exit\n"
    "  --                 take what follows as NAMEs, even when they start with -\n"
    "\n"
    "Exit status: 0 when the viewer is left, 1 when a NAME gave no file to view\n"
    "(none matches it, or it is a directory), 2 for a wrong command line or no\n"
    "terminal to view on.\n"
    "Options in VYK go before these. See vyk(6) for the keys and the host settings.\n";

// Keys come from the terminal when standard input brings the text (or
// nothing): the terminal console then reads it in place of standard input.
void take_keys_from_the_terminal() {
    if (isatty(STDIN_FILENO)) return;
    const int tty = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (tty < 0) return;
    dup2(tty, STDIN_FILENO);
    close(tty);
}

// Input that arrives over time goes into a spool of its own, after what was
// already read of it (only ever of one source).
bool spool_streams(std::vector<vykapp::Source>* sources, const std::string& already_read) {
    for (vykapp::Source& s : *sources) {
        if (s.stream_fd < 0) continue;
        std::string error;
        s.file.spool = vyk::Spool::start(s.stream_fd, &error, already_read, vyk::PAGER_SETTINGS.decompress);
        if (!s.file.spool) {
            app::report_failure("vyk", error, EXIT_NO_MATCH);
            return false;
        }
        s.stream_fd = -1;
    }
    return true;
}

// N of --tabs=N: a whole number of columns the pager accepts.
bool read_tab_stop(const std::string& value, int* tab_stop) {
    if (value.empty() || value.size() > 2 || value.find_first_not_of("0123456789") != std::string::npos) return false;
    const int n = std::stoi(value);
    if (n < 1 || n > vyk::MAX_TAB_STOP) return false;
    *tab_stop = n;
    return true;
}

// :e NAME in the pager: the name taken as a name on the command line is.
vyk::TypedNameResolver typed_name_resolver(vyk::TextEncoding encoding) {
    return [encoding](const std::string& name, std::string* problem) {
        std::vector<vyk::NamedFile> files;
        // Standard input brings the keys now, or has been read.
        if (name == "-") {
            *problem = "Standard input is read only once.";
            return files;
        }
        vykapp::NamedFiles named = vykapp::resolve_names({name});
        for (vykapp::Source& s : named.files) {
            if (s.stream_fd >= 0) {
                s.file.spool = vyk::Spool::start(s.stream_fd, problem, {}, vyk::PAGER_SETTINGS.decompress);
                if (!s.file.spool) continue;
            }
            s.file.encoding = encoding;
            files.push_back(std::move(s.file));
        }
        if (files.empty() && problem->empty() && !named.problems.empty()) *problem = named.problems.front();
        return files;
    };
}

}  // namespace

int main(int argc, char** argv) {
    const app::CommandLine line = vykapp::read_pager_command_line(
        argc, argv,
        app::with_console_options(
            {{"keep-screen", 'X'}, {"encoding", OPTION_ENCODING, true}, {"tabs", OPTION_TABS, true},
             {"art", OPTION_ART}, {"raw-control", OPTION_RAW_CONTROL}, {"no-decompress", OPTION_NO_DECOMPRESS}}),
        os::setting(vykapp::VYK_VARIABLE), &vyk::PAGER_SETTINGS);
    if (const int status = app::answer_options("vyk", line, USAGE); status >= 0) return status;
    const bool console_asked = app::take_console_options(line);
    bool keep_screen = false;
    vyk::TextEncoding encoding = vyk::TextEncoding::automatic;
    int tab_stop = 8;
    bool raw_control = false;
    for (const auto& [code, value] : line.options) {
        if (code == 'X') keep_screen = true;
        if (code == OPTION_ART) vyk::PAGER_SETTINGS.art = true;
        if (code == OPTION_RAW_CONTROL) raw_control = true;
        if (code == OPTION_NO_DECOMPRESS) vyk::PAGER_SETTINGS.decompress = false;
        if (code == OPTION_TABS && !read_tab_stop(value, &tab_stop))
            return app::usage_error("vyk", "invalid tab stop " + value + " (1 to 64)", USAGE);
        if (code != OPTION_ENCODING) continue;
        if (value == "cp437") encoding = vyk::TextEncoding::cp437;
        else if (value == "utf-8" || value == "utf8") encoding = vyk::TextEncoding::utf8;
        else if (value == "auto") encoding = vyk::TextEncoding::automatic;
        else return app::usage_error("vyk", "invalid encoding " + value + " (cp437, utf-8 or auto)", USAGE);
    }
    std::vector<std::string> names = line.operands;
    if (names.empty()) {
        if (isatty(STDIN_FILENO)) return app::usage_error("vyk", "no NAME to view", USAGE);
        names.emplace_back("-");
    }
    for (const std::string& name : names)
        if (name.empty()) return app::usage_error("vyk", "NAME is empty", USAGE);

    vykapp::NamedFiles named = vykapp::resolve_names(names);
    int status = named.problems.empty() ? 0 : EXIT_NO_MATCH;
    const bool copying = !console_asked && vykapp::copies_through();
    if (named.files.empty() && !copying) return app::report_failure("vyk", named.problems, status);
    for (const std::string& problem : named.problems) std::fprintf(stderr, "vyk: %s\n", problem.c_str());
    if (named.files.empty()) return status;
    if (copying) return std::max(status, vykapp::copy_through(named.files));
    // Decided before the terminal is taken, so that a short text leaves none
    // of the pager's screen behind.
    int rows = 0, cols = 0;
    std::string already_read;
    if (vyk::PAGER_SETTINGS.quit_if_one_screen && !console_asked && named.files.size() == 1 &&
        vykapp::text_window_of_terminal(&rows, &cols) &&
        vykapp::print_if_one_screen(named.files.front(), rows, cols, tab_stop, &already_read))
        return status;
    if (!spool_streams(&named.files, already_read)) return EXIT_NO_MATCH;
    take_keys_from_the_terminal();
    vyk::NAMED_FILES.clear();
    for (vykapp::Source& s : named.files) {
        s.file.encoding = encoding;
        vyk::NAMED_FILES.push_back(std::move(s.file));
    }
    vyk::TEXT_KIND = vyk::linux_text(tab_stop, !raw_control);
    // Text the escapes colour is light grey where they leave it, as a
    // terminal's is; plain lines among coloured ones match it.
    if (!raw_control) vyk::T_COL = 0x07;
    vyk::PAGER_KEYS = 1;
    vyk::RESOLVE_TYPED_NAME = typed_name_resolver(encoding);
    con::set_own_screen(!keep_screen);
    con::set_wheel_keys(true);
    con::set_terminal_mouse(vyk::PAGER_SETTINGS.mouse);
    // A pager fills the terminal it is given.
    con::set_screen_sized_by_backend(true);
    vyk::KEEP_LAST_SCREEN = keep_screen ? 1 : 0;
    app::set_window_title(vyk::NAMED_FILES.front().shown);
    status = app::run_console_program(
        "vyk",
        [status] {
            vyk::VIEW();
            return status;
        },
        named.problems);
    // The spools' fillers end before the program does.
    vyk::NAMED_FILES.clear();
    vyk::RESOLVE_TYPED_NAME = nullptr;
    return status;
}

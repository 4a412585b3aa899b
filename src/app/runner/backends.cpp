#include "backends.h"

#include <cstdlib>

#include "console/audio/device_on_demand.h"
#include "console/sdl_module.h"
#include "console/terminal/terminal.h"
#include "os/environment.h"
#include "headless_console.h"
#include "window_on_offer.h"

namespace app {

namespace {

// Where the tones go: a device that plays them, or none, and whether the
// backend hears of each (to ring its bell, or for the headless record).
struct TonePath {
    std::unique_ptr<con::ToneOutput> device;
    bool tell_backend = false;
};

struct ToneRequest {
    const char* program;
    bool headless;
    bool named;  // QX_SOUND names the entry, rather than leaving it unset
};

struct ToneEntry {
    std::string_view name;  // as QX_SOUND names it
    TonePath (*open)(const ToneRequest& request);
};

// The tones' way out, as QX_SOUND names it:
//   speaker  the sound device plays them (SDL's audio, from the SDL module)
//   bell     the terminal's bell rings for them (a window stays silent)
//   off      nothing sounds
//   unset    the speaker when a sound device opens, else the bell
// A headless console records every tone and plays them only when
// QX_SOUND=speaker asks, so its runs stay silent and repeatable. The device
// opens at the first tone; where none does the bell stands in, and a speaker
// asked for by name is told of on standard error when the run ends.
constexpr ToneEntry TONE_OUTPUTS[] = {
    {"speaker",
     [](const ToneRequest& r) {
         const char* stand_in = r.headless ? "the tones were only recorded" : "the bell stood in";
         return TonePath{con::audio::device_on_demand(r.program, r.named ? stand_in : nullptr), r.headless};
     }},
    {"bell", [](const ToneRequest&) { return TonePath{nullptr, true}; }},
    {"off", [](const ToneRequest& r) { return TonePath{nullptr, r.headless}; }},
};

const ToneEntry* tone_entry(std::string_view name) {
    for (const ToneEntry& entry : TONE_OUTPUTS)
        if (entry.name == name) return &entry;
    return nullptr;
}

std::string& set_title() {
    static std::string title;
    return title;
}

OpenedConsole refused(std::string reason) {
    OpenedConsole opened;
    opened.reason = std::move(reason);
    return opened;
}

OpenedConsole open_terminal(const char* program) {
    OpenedConsole opened;
    opened.sound = open_tones(program, false, &opened.reason);
    if (!opened.sound) return opened;
    // With a display there, a terminal too small offers the window.
    const bool display = os::is_set("DISPLAY") || os::is_set("WAYLAND_DISPLAY");
    opened.backend = display ? make_terminal_offering_window(program, &opened.reason)
                             : con::make_terminal_backend(&opened.reason);
    return opened;
}

OpenedConsole open_window(const char* program) {
    OpenedConsole opened;
    const con::SdlModule* sdl = con::sdl_module(&opened.reason);
    if (!sdl) return opened;
    // A wrong font or setting is told before any device opens.
    opened.backend = con::open_window(
        *sdl, window_title(program),
        [&](std::string* reason) {
            opened.sound = open_tones(program, false, reason);
            return opened.sound != nullptr;
        },
        &opened.reason);
    return opened;
}

OpenedConsole open_headless(const char* program) {
    OpenedConsole opened;
    auto backend = open_headless_console(program, &opened.reason);
    if (!backend) return opened;
    opened.sound = open_tones(program, true, &opened.reason);
    if (opened.sound) opened.backend = std::move(backend);
    return opened;
}

constexpr ConsoleEntry CONSOLES[] = {
    {ConsoleKind::terminal, "terminal", open_terminal},
    {ConsoleKind::window, "window", open_window},
    {ConsoleKind::headless, "headless", open_headless},
};

}  // namespace

std::span<const ConsoleEntry> consoles() { return CONSOLES; }

OpenedConsole open_console(ConsoleKind kind, const char* program) {
    for (const ConsoleEntry& entry : CONSOLES)
        if (entry.kind == kind) return entry.open(program);
    return refused("no such console");
}

void set_window_title(std::string title) { set_title() = std::move(title); }

std::string window_title(const char* program) { return set_title().empty() ? program : set_title(); }

std::unique_ptr<con::audio::Sound> open_tones(const char* program, bool headless, std::string* reason) {
    const char* value = std::getenv("QX_SOUND");
    const bool named = value && *value;
    const ToneEntry* entry = tone_entry(named ? value : headless ? "bell" : "speaker");
    if (!entry) {
        *reason = std::string("QX_SOUND must be speaker, bell or off, not \"") + value + "\"";
        return nullptr;
    }
    TonePath path = entry->open({program, headless, named});
    return std::make_unique<con::audio::Sound>(std::move(path.device), path.tell_backend);
}

}  // namespace app

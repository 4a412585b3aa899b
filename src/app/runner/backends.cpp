#include "backends.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "console/audio/sdl_speaker.h"
#include "console/terminal/terminal.h"
#include "console/window/window.h"
#include "headless_console.h"

namespace app {

namespace {

// Where the tones go: a device that plays them, or none, and whether the
// backend hears of each (to ring its bell, or for the headless record).
struct TonePath {
    std::unique_ptr<con::ToneOutput> device;
    bool tell_backend = false;
};

struct ToneEntry {
    std::string_view name;  // as QX_SOUND names it
    std::optional<TonePath> (*open)(bool headless, std::string* reason);
};

// The tones' way out, as QX_SOUND names it:
//   speaker  the sound device plays them (SDL's audio)
//   bell     the terminal's bell rings for them (a window stays silent)
//   off      nothing sounds
//   unset    the speaker when a sound device opens, else the bell
// A headless console records every tone and plays them only when
// QX_SOUND=speaker asks, so its runs stay silent and repeatable.
constexpr ToneEntry TONE_OUTPUTS[] = {
    {"speaker",
     [](bool headless, std::string* reason) -> std::optional<TonePath> {
         std::string error;
         auto device = con::audio::open_sdl_speaker(&error);
         if (!device) {
             *reason = "no sound device opens (" + error + ")";
             return std::nullopt;
         }
         return TonePath{std::move(device), headless};
     }},
    {"bell", [](bool, std::string*) -> std::optional<TonePath> { return TonePath{nullptr, true}; }},
    {"off", [](bool headless, std::string*) -> std::optional<TonePath> { return TonePath{nullptr, headless}; }},
};

const ToneEntry* tone_entry(std::string_view name) {
    for (const ToneEntry& entry : TONE_OUTPUTS)
        if (entry.name == name) return &entry;
    return nullptr;
}

OpenedConsole refused(std::string reason) {
    OpenedConsole opened;
    opened.reason = std::move(reason);
    return opened;
}

OpenedConsole open_terminal(const char* program) {
    OpenedConsole opened;
    opened.sound = open_tones(program, false, &opened.reason);
    if (opened.sound) opened.backend = con::make_terminal_backend(&opened.reason);
    return opened;
}

OpenedConsole open_window(const char* program) {
    OpenedConsole opened;
    // A wrong font or setting is told before any device opens.
    opened.backend = con::make_window_backend(
        program,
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

std::unique_ptr<con::audio::Sound> open_tones(const char* program, bool headless, std::string* reason) {
    const char* value = std::getenv("QX_SOUND");
    const bool asked = value && *value;
    const ToneEntry* entry = tone_entry(asked ? value : headless ? "bell" : "speaker");
    if (!entry) {
        *reason = std::string("QX_SOUND must be speaker, bell or off, not \"") + value + "\"";
        return nullptr;
    }
    std::string why;
    std::optional<TonePath> path = entry->open(headless, &why);
    if (!path) {
        if (asked)
            std::fprintf(stderr, "%s: QX_SOUND=%s, but %s; %s\n", program, value, why.c_str(),
                         headless ? "the tones are only recorded" : "the bell stands in");
        path = tone_entry("bell")->open(headless, &why);
    }
    return std::make_unique<con::audio::Sound>(std::move(path->device), path->tell_backend);
}

}  // namespace app

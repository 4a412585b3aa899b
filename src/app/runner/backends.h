// The one place that chooses what a run's console is shown on and where its
// tones go: a table of consoles and a table of tone outputs. An entry opens its
// backend or says in one line why it cannot. The terminal is linked into the
// programs; the window and the sound device come from the SDL module, loaded
// when an entry asks for it.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "choice.h"
#include "console/audio/sound.h"
#include "console/backend.h"

namespace app {

// A console ready to attach, with the tone output opened before it (so the
// first tone finds it); with no backend, reason says why.
struct OpenedConsole {
    std::unique_ptr<con::audio::Sound> sound;
    std::unique_ptr<con::Backend> backend;
    std::string reason;
};

struct ConsoleEntry {
    ConsoleKind kind;
    std::string_view name;  // as QX_CONSOLE names it
    OpenedConsole (*open)(const char* program);
};
std::span<const ConsoleEntry> consoles();

OpenedConsole open_console(ConsoleKind kind, const char* program);

// The window's title, as the desktop lists it; unset, the program's name. Set
// before the console opens.
void set_window_title(std::string title);
std::string window_title(const char* program);

// The tone output QX_SOUND names, for a headless console or a shown one;
// nullptr with the reason when the setting is wrong. A speaker asked for that
// cannot open is told on standard error under program's name when the run
// ends, and the bell (headless: the record alone) stands in.
std::unique_ptr<con::audio::Sound> open_tones(const char* program, bool headless, std::string* reason);

}  // namespace app

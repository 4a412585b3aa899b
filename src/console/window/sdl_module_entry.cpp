// The entry of the programs' SDL module: the window backend and the speaker's
// sound device, the two things that need SDL. Nothing thrown here leaves the
// module (console/module_fault.h).
#include <SDL.h>

#include "console/audio/sdl_speaker.h"
#include "console/module_guard.h"
#include "console/sdl_module.h"
#include "window.h"

namespace {

using con::Backend;
using con::Fenced;
using con::ModuleFault;

// Since this is noexcept, an exception that got past the fence would end the program instead of
// unwinding into the caller.
std::unique_ptr<con::ToneOutput> open_speaker(ModuleFault* fault, std::string* error) noexcept {
    return con::fenced(fault, [&] {
        // The fence covers only the opening. The returned object is used after it has ended, so it
        // is wrapped in a guarded type that is given the same fault.
        return con::wrap<con::GuardedToneOutput<Fenced>>(con::audio::open_sdl_speaker(error), fault);
    });
}

std::unique_ptr<Backend> open_window(const std::string& title,
                                     const std::function<bool(std::string* error)>& before_open, ModuleFault* fault,
                                     std::string* error) noexcept {
    return con::fenced(fault, [&] {
        // before_open is called from within the fenced call, so the fence surrounds the caller's
        // function too.
        return con::wrap<con::GuardedBackend<Fenced>>(con::make_window_backend(title, before_open, error), fault);
    });
}

std::unique_ptr<Backend> open_window_for_failure(const std::string& title, ModuleFault* fault,
                                                 std::string* error) noexcept {
    return con::fenced(fault, [&] {
        return con::wrap<con::GuardedBackend<Fenced>>(con::make_window_backend_for_failure(title, error), fault);
    });
}

}  // namespace

// C linkage keeps the symbol's name unmangled for lookup by name, and default visibility exports
// it even when the build hides symbols.
extern "C" __attribute__((visibility("default"))) const con::SdlModule* quarrix_sdl_module() {
    // Static storage keeps the returned pointer valid after the call.
    static constexpr con::SdlModule module{QX_VERSION, open_speaker, open_window, open_window_for_failure,
                                           SDL_TLSCleanup};
    return &module;
}

// The window and the speaker's sound device live in a module of their own,
// loaded only when a run uses one of them, so a terminal run maps no SDL.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "backend.h"
#include "module_fault.h"
#include "speaker.h"

namespace con {

// What the module gives the programs. Built from the same sources as they
// are; version tells a module left from another build. No exception crosses
// (module_fault.h): each entry, and each call to what it opens, tells its
// failure in the fault it was given, which must outlive the object opened.
struct SdlModule {
    const char* version;
    // Opens the default sound device, or nullptr with the reason in *error.
    std::unique_ptr<ToneOutput> (*open_speaker)(ModuleFault* fault, std::string* error) noexcept;
    // As make_window_backend in window/window.h; before_open must not throw.
    std::unique_ptr<Backend> (*open_window)(const std::string& title,
                                            const std::function<bool(std::string* error)>& before_open,
                                            ModuleFault* fault, std::string* error) noexcept;
    // As make_window_backend_for_failure in window/window.h.
    std::unique_ptr<Backend> (*open_window_for_failure)(const std::string& title, ModuleFault* fault,
                                                        std::string* error) noexcept;
    // Frees what SDL keeps for the calling thread: a thread of the programs'
    // own that called into the module calls this before it ends.
    void (*end_thread)();
};

// The entry point the module exports (with C linkage, under the name below).
using SdlModuleEntry = const SdlModule*();
constexpr const char* SDL_MODULE_ENTRY = "quarrix_sdl_module";

// The module, loaded on first use (any thread), or nullptr with one line in
// *error; a module that failed to load is not tried again.
const SdlModule* sdl_module(std::string* error);

// The module's entries, called from the programs: what they open throws on
// this side what went wrong on the module's, as do the calls themselves.
std::unique_ptr<ToneOutput> open_speaker(const SdlModule& module, std::string* error);
std::unique_ptr<Backend> open_window(const SdlModule& module, const std::string& title,
                                     const std::function<bool(std::string* error)>& before_open,
                                     std::string* error);
std::unique_ptr<Backend> open_window_for_failure(const SdlModule& module, const std::string& title,
                                                 std::string* error);

}  // namespace con

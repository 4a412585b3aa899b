#include "sdl_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace con {

namespace {

namespace fs = std::filesystem;

// Installed, the module is in the library folder beside the programs' own
// (bin or games, one level under the prefix); a program in the build tree
// takes the one built beside it.
fs::path module_path() {
    std::error_code failed;
    const fs::path program = fs::read_symlink("/proc/self/exe", failed);
    const fs::path build_dir = QX_BUILD_DIR;
    if (!failed) {
        const auto [end, unused] = std::mismatch(build_dir.begin(), build_dir.end(), program.begin(), program.end());
        if (end == build_dir.end()) return build_dir / QX_SDL_MODULE_NAME;
    }
    return (program.parent_path() / QX_SDL_MODULE_FROM_PROGRAMS / QX_SDL_MODULE_NAME).lexically_normal();
}

const SdlModule* load(std::string* error) {
    const fs::path path = module_path();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        *error = std::string("the window and the sound device need their module: ") + (why ? why : path.c_str());
        return nullptr;
    }
    // The module stays loaded to the end: its code runs the backends' destructors.
    const auto entry = reinterpret_cast<SdlModuleEntry*>(dlsym(handle, SDL_MODULE_ENTRY));
    const SdlModule* module = entry ? entry() : nullptr;
    if (!module || std::strcmp(module->version, QX_VERSION) != 0) {
        *error = path.string() + " is not this version's module";
        return nullptr;
    }
    return module;
}

}  // namespace

const SdlModule* sdl_module(std::string* error) {
    static std::mutex guard;
    static bool tried = false;
    static const SdlModule* module = nullptr;
    static std::string why;
    const std::lock_guard lock(guard);
    if (!tried) {
        tried = true;
        module = load(&why);
    }
    if (!module) *error = why;
    return module;
}

}  // namespace con

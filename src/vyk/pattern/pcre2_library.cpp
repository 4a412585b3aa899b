#include "vyk/pattern/pcre2_library.h"

#include <dlfcn.h>

#include <mutex>

namespace vyk {

const char* PCRE2_LIBRARY_NAME = QX_PCRE2_LIBRARY;

namespace {

template <typename F>
bool find(void* library, const char* name, F* f) {
    *f = reinterpret_cast<F>(dlsym(library, name));
    return *f != nullptr;
}

const Pcre2Calls* load() {
    void* library = dlopen(PCRE2_LIBRARY_NAME, RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    static Pcre2Calls calls;
    if (find(library, "pcre2_compile_8", &calls.compile) && find(library, "pcre2_code_free_8", &calls.code_free) &&
        find(library, "pcre2_jit_compile_8", &calls.jit_compile) &&
        find(library, "pcre2_match_data_create_from_pattern_8", &calls.match_data_create) &&
        find(library, "pcre2_match_data_free_8", &calls.match_data_free) &&
        find(library, "pcre2_match_8", &calls.match) && find(library, "pcre2_get_ovector_pointer_8", &calls.ovector))
        return &calls;
    dlclose(library);
    return nullptr;
}

}  // namespace

const Pcre2Calls* pcre2_calls() {
    static std::once_flag once;
    static const Pcre2Calls* loaded = nullptr;
    std::call_once(once, [] { loaded = load(); });
    return loaded;
}

}  // namespace vyk

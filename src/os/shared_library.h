// A library opened by its soname when first needed rather than linked, so
// that a run needing none pays for none. Its calls are looked up by name into
// a table whose types the library's own header gives.
#pragma once

#include <dlfcn.h>

#include <mutex>
#include <string>

namespace os {

// Opens soname (kept open to the end); nullptr with the reason in *error.
void* open_library(const char* soname, std::string* error);

template <typename F>
bool find_call(void* library, const char* name, F* f) {
    *f = reinterpret_cast<F>(dlsym(library, name));
    return *f != nullptr;
}

// Api's table, bound once by bind(library, &table) for the whole run: a
// library that failed is not tried again. lacks: why, when bind fails.
template <typename Api>
const Api* library_calls(const char* soname, bool (*bind)(void* library, Api* api), const char* lacks,
                         std::string* error) {
    static std::once_flag once;
    static Api api;
    static bool bound = false;
    static std::string why;
    std::call_once(once, [soname, bind, lacks] {
        void* library = open_library(soname, &why);
        if (!library) return;
        bound = bind(library, &api);
        if (!bound) why = std::string(soname) + " " + lacks;
    });
    if (!bound) *error = why;
    return bound ? &api : nullptr;
}

}  // namespace os

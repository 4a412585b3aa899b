// A compression library opened by its soname the first time a stream of its
// form comes, so that a run reading none pays for none. Its calls are looked
// up by name into a table whose types the library's own header gives.
#pragma once

#include <dlfcn.h>

#include <mutex>
#include <string>

namespace decompress {

// Opens soname (kept open to the end); nullptr with the reason in *error.
void* open_library(const char* soname, std::string* error);

// For tests: while on, every library is missing, as on a system without it
// (one already bound included); off, they are found again.
void fail_library_opens(bool on);
bool library_opens_fail();

template <typename F>
bool find(void* library, const char* name, F* f) {
    *f = reinterpret_cast<F>(dlsym(library, name));
    return *f != nullptr;
}

// Api's table, bound once by bind(library, &table) for the whole run: a
// library that failed is not tried again.
template <typename Api>
const Api* library_calls(const char* soname, bool (*bind)(void* library, Api* api), std::string* error) {
    static std::once_flag once;
    static Api api;
    static bool bound = false;
    static std::string why;
    if (library_opens_fail()) {
        *error = std::string(soname) + ": cannot open shared object file";
        return nullptr;
    }
    std::call_once(once, [soname, bind] {
        void* library = open_library(soname, &why);
        if (!library) return;
        bound = bind(library, &api);
        if (!bound) why = std::string(soname) + " lacks the calls to read its streams";
    });
    if (!bound) *error = why;
    return bound ? &api : nullptr;
}

}  // namespace decompress

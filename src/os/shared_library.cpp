/*
 * Opens libraries through dlopen; RTLD_NOW makes an unresolved symbol fail here, not at its first
 * call.
 */
#include "os/shared_library.h"

namespace os {

void* open_library(const char* soname, std::string* error) {
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        *error = why ? why : std::string(soname) + " cannot be opened";
    }
    return library;
}

}  // namespace os

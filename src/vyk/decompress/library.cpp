#include "vyk/decompress/library.h"

namespace decompress {

void* open_library(const char* soname, std::string* error) {
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        *error = why ? why : std::string(soname) + " cannot be opened";
    }
    return library;
}

}  // namespace decompress

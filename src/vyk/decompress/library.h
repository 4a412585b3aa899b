// The compression libraries, each opened by its soname the first time a
// stream of its form comes (os/shared_library.h).
#pragma once

#include <string>

#include "os/shared_library.h"

namespace decompress {

// For tests: while on, every library is missing, as on a system without it
// (one already bound included); off, they are found again.
void fail_library_opens(bool on);
bool library_opens_fail();

template <typename Api>
const Api* library_calls(const char* soname, bool (*bind)(void* library, Api* api), std::string* error) {
    if (library_opens_fail()) {
        *error = std::string(soname) + ": cannot open shared object file";
        return nullptr;
    }
    return os::library_calls<Api>(soname, bind, "lacks the calls to read its streams", error);
}

}  // namespace decompress

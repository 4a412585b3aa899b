#include "vyk/decompress/library.h"

#include <atomic>

namespace decompress {

namespace {
std::atomic<bool> g_failing_opens{false};
}  // namespace

void fail_library_opens(bool on) { g_failing_opens.store(on); }
bool library_opens_fail() { return g_failing_opens.load(); }

void* open_library(const char* soname, std::string* error) {
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        *error = why ? why : std::string(soname) + " cannot be opened";
    }
    return library;
}

}  // namespace decompress

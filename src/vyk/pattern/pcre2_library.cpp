/*
 * Fills a table of PCRE2 calls from a library opened at run time. pcre2_calls gives
 * os::library_calls the library's name and bind, which looks up each symbol.
 */
#include "vyk/pattern/pcre2_library.h"

#include <string>

#include "os/shared_library.h"

namespace vyk {

const char* PCRE2_LIBRARY_NAME = QX_PCRE2_LIBRARY;

namespace {

// Stops at the first symbol not found, leaving the later entries unset, so the table is usable
// only when this returns true.
bool bind(void* library, Pcre2Calls* calls) {
    return os::find_call(library, "pcre2_compile_8", &calls->compile) &&
           os::find_call(library, "pcre2_code_free_8", &calls->code_free) &&
           os::find_call(library, "pcre2_jit_compile_8", &calls->jit_compile) &&
           os::find_call(library, "pcre2_match_data_create_from_pattern_8", &calls->match_data_create) &&
           os::find_call(library, "pcre2_match_data_free_8", &calls->match_data_free) &&
           os::find_call(library, "pcre2_match_8", &calls->match) &&
           os::find_call(library, "pcre2_get_ovector_pointer_8", &calls->ovector);
}

}  // namespace

const Pcre2Calls* pcre2_calls() {
    std::string unused;
    return os::library_calls<Pcre2Calls>(PCRE2_LIBRARY_NAME, bind, "lacks the calls to match expressions", &unused);
}

}  // namespace vyk

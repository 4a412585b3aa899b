// PCRE2's 8-bit calls, from the library opened the first time an expression
// is searched for, so that a run that searches none never loads it.
#pragma once

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace vyk {

struct Pcre2Calls {
    decltype(&pcre2_compile) compile;
    decltype(&pcre2_code_free) code_free;
    decltype(&pcre2_jit_compile) jit_compile;
    decltype(&pcre2_match_data_create_from_pattern) match_data_create;
    decltype(&pcre2_match_data_free) match_data_free;
    decltype(&pcre2_match) match;
    decltype(&pcre2_get_ovector_pointer) ovector;
};

// The library opened: its soname, unless a test names one that is not there
// before the first expression (CTest runs each test in a process of its own).
extern const char* PCRE2_LIBRARY_NAME;

// The calls, or null when the library cannot be opened or lacks one of
// them; opened once, and one that failed is not tried again.
const Pcre2Calls* pcre2_calls();

}  // namespace vyk

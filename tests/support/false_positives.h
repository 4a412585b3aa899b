// Silencing a compiler's known false positive around the one place that shows it.
#pragma once

// From GCC 12 on, -O3 reports -Wrestrict inside std::string's operator+ on
// a temporary (GCC bug 105329); other compilers are left alone.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#define QX_GCC12_STRING_RESTRICT_BEGIN \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"")
#define QX_GCC12_STRING_RESTRICT_END _Pragma("GCC diagnostic pop")
#else
#define QX_GCC12_STRING_RESTRICT_BEGIN
#define QX_GCC12_STRING_RESTRICT_END
#endif

#include "strings.h"

#include <cstring>

namespace tk {

void DELETECARRIAGE(unsigned char* c) {
    if (c == nullptr) return;
    // The end is fixed first: lines after the first lose their breaks too.
    const std::size_t len = std::strlen(reinterpret_cast<const char*>(c));
    for (std::size_t i = 0; i < len; ++i)
        if (c[i] == '\r' || c[i] == '\n') c[i] = '\0';
}

unsigned char* RMTRAIL(unsigned char* lin) {
    if (lin == nullptr) return lin;
    for (std::size_t jnk = std::strlen(reinterpret_cast<const char*>(lin)); jnk > 0; --jnk) {
        const unsigned char ch = lin[jnk - 1];
        if (ch != ' ' && (ch < 9 || ch > 13)) break;
        lin[jnk - 1] = '\0';
    }
    return lin;
}

}  // namespace tk

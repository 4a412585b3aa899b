// Clean-ups of NUL-terminated texts, changed in place.
#pragma once

namespace tk {

// Writes NUL over every carriage return and line feed up to the terminating
// NUL: the text then ends where its first line ended.
void DELETECARRIAGE(unsigned char* c);
inline void DELETECARRIAGE(char* c) {
    DELETECARRIAGE(reinterpret_cast<unsigned char*>(c));
}

// Removes trailing white space (tab, LF, VT, FF, CR, blank); returns lin.
unsigned char* RMTRAIL(unsigned char* lin);
inline char* RMTRAIL(char* lin) {
    return reinterpret_cast<char*>(RMTRAIL(reinterpret_cast<unsigned char*>(lin)));
}

}  // namespace tk

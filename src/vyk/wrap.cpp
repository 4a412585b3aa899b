#include "vyk/wrap.h"

#include "vyk/painter.h"
#include "vyk/reader.h"
#include "vyk/services.h"

namespace vyk {

void WRAP_TOGGLE() {
    RCDS_READ = 0;
    LINES_READ = 0;
    while (RCDS_READ < SCREEN_RCDS)
        if (FPREVRECORD() == -1) break;
    WRAP_MODE = WRAP_MODE == 0 ? 1 : 0;
    CHARCODE = 0xFF;
    LINE_NUMBER = -1;
}

}  // namespace vyk

#include "vyk/wrap.h"

#include "vyk/movement.h"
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
    // The repaint would go back to the left edge, but past the end of the
    // file it does not run; a shift must not outlive it into wrapped lines.
    LEFT_RELATIVE_POS = 0;
    CHARCODE = REPAINT_REQUEST;
    LINE_NUMBER = -1;
}

}  // namespace vyk

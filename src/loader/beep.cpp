/*
 * Holds the caller for the 30 ms the tone lasts.
 */
#include "beep.h"

#include "console/console.h"

namespace qx {

void REFUSAL_BEEP() {
    con::SOUND(200);
    con::DELAY(30);
    con::NOSOUND();
}

}  // namespace qx

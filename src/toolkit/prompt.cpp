#include "prompt.h"

#include <ctime>

#include "console/console.h"
#include "console/keys.h"

namespace tk {

namespace {

// Asleep between looks at the keyboard: a key is seen within this much, and
// the wait costs the processor nothing.
constexpr unsigned LOOK_EVERY_MS = 10;

}  // namespace

unsigned char YESNO() {
    unsigned char ch = 2;  // no answer yet
    while (ch == 2) {
        const int code = con::GETCH();
        if (code == 0) {
            // An extended key: its scan code follows and is no answer, though
            // some equal one (Shift+F6 is 89, 'Y').
            con::GETCH();
            continue;
        }
        switch (code) {
            case 'Y':
            case 'y':
            case '\r':
                ch = 1;
                break;
            case 'N':
            case 'n':
            case con::key::chr::ESC:
            case '.':
                ch = 0;
                break;
            default:
                break;
        }
    }
    return ch;
}

void WAIT(int seconds) {
    FLUSHBUF();
    const std::time_t start = con::TIME();
    for (;;) {
        const std::time_t second = con::TIME();
        if (std::difftime(second, start) >= seconds) return;
        if (con::_BIOS_KEYBRD(1)) {
            con::_BIOS_KEYBRD(0);
            return;
        }
        con::DELAY(LOOK_EVERY_MS);
    }
}

void FLUSHBUF() {
    while (con::KBHIT()) con::GETCH();
}

}  // namespace tk

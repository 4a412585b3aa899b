// Waiting on the keyboard: a yes/no answer, a timed wait a key cuts short, and
// emptying the keyboard buffer.
#pragma once

namespace tk {

// Waits for Y, y or Enter (1) or N, n, Esc or full stop (0); other keys,
// extended ones included, are passed over. Nothing is shown.
unsigned char YESNO();

// Waits seconds seconds (between seconds - 1 and seconds, the clock counting
// whole seconds) or until a key is pressed, which is consumed. Keys typed
// before the call are discarded; 0 or less returns at once.
void WAIT(int seconds);

void FLUSHBUF();

}  // namespace tk

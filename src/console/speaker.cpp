// The speaker: a tone lasts from SOUND to NOSOUND, measured in the DELAYs
// between them, and is told to the backend when it stops.
#include "console_internal.h"

namespace con {

namespace {

unsigned g_tone_hz = 0;
unsigned g_tone_ms = 0;

}  // namespace

void reset_speaker() {
    g_tone_hz = 0;
    g_tone_ms = 0;
}

void SOUND(unsigned hz) {
    if (hz <= 18) return;  // the timer cannot make such a tone
    if (g_tone_hz) NOSOUND();
    g_tone_hz = hz;
    g_tone_ms = 0;
}

void NOSOUND() {
    if (!g_tone_hz) return;
    backend()->tone(g_tone_hz, g_tone_ms);
    g_tone_hz = 0;
    g_tone_ms = 0;
}

void DELAY(unsigned ms) {
    if (g_tone_hz) g_tone_ms += ms;
    backend()->present(model());
    backend()->delay(ms);
}

std::time_t TIME() { return backend()->clock(); }

void ring_bell() {
    // The BIOS beep: a short tone of its own.
    SOUND(800);
    DELAY(100);
    NOSOUND();
}

}  // namespace con

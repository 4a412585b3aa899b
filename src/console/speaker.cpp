// The speaker: a tone lasts from SOUND to NOSOUND, measured in the DELAYs
// between them. A sound device, when one is attached, hears every change as it
// happens; the backend is told of a tone when it stops.
#include "speaker.h"

#include "console_internal.h"

namespace con {

namespace {

unsigned g_tone_hz = 0;
unsigned g_tone_ms = 0;
ToneOutput* g_output = nullptr;
bool g_tell_backend = true;

// The sounding tone is over, for the backend's record or bell.
void end_tone() {
    if (g_tell_backend || (g_output && !g_output->plays())) backend()->tone(g_tone_hz, g_tone_ms);
    g_tone_hz = 0;
    g_tone_ms = 0;
}

}  // namespace

void attach_tone_output(ToneOutput* output, bool tell_backend) {
    if (g_output && g_tone_hz) g_output->nosound();
    g_output = output;
    g_tell_backend = tell_backend;
    if (g_output && g_tone_hz) g_output->sound(g_tone_hz);
}

void reset_speaker() {
    if (g_output && g_tone_hz) g_output->nosound();
    g_tone_hz = 0;
    g_tone_ms = 0;
}

void SOUND(unsigned hz) {
    if (hz <= 18) return;  // the timer cannot make such a tone
    // A new frequency while one sounds is a change, not a stop and a start:
    // the device keeps the wave going.
    if (g_tone_hz) end_tone();
    g_tone_hz = hz;
    if (g_output) g_output->sound(hz);
}

void NOSOUND() {
    if (!g_tone_hz) return;
    end_tone();
    if (g_output) g_output->nosound();
}

void DELAY(unsigned ms) {
    if (g_tone_hz) g_tone_ms += ms;
    if (g_output) g_output->delay(ms);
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

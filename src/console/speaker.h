// Where the speaker's tones go besides the backend: a sound device that plays
// them as they sound. The console tells it every SOUND, NOSOUND and DELAY in
// order, so it can place each change at the program's own time.
#pragma once

namespace con {

class ToneOutput {
public:
    virtual ~ToneOutput() = default;
    // Starts a tone, or changes the sounding one to hz.
    virtual void sound(unsigned hz) = 0;
    virtual void nosound() = 0;
    // The program waits ms milliseconds, sounding or not.
    virtual void delay(unsigned ms) = 0;
    // Whether the tones are heard from it (a device still opening is waited
    // for); when not, the backend's bell stands in.
    virtual bool plays() { return true; }
};

// Plays the tones on output (not owned; nullptr: none). The backend is told of
// each finished tone only when tell_backend: a terminal's bell stays quiet
// while a device plays, a headless record keeps every tone.
void attach_tone_output(ToneOutput* output, bool tell_backend);

}  // namespace con

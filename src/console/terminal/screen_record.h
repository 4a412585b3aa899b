// For tests that drive a real terminal: with QX_SCREEN_RECORD set, the
// headless mode's record of the screen (and the tones so far) is kept in that
// file, rewritten whole at each change, so a test reads what the program drew.
#pragma once

#include <string>
#include <vector>

#include "console/screen_record_format.h"

namespace con::term {

class ScreenRecord {
public:
    ScreenRecord();
    void screen(const Screen& screen);
    void tone(const Screen& screen, unsigned hz, unsigned ms);

private:
    std::string path_;
    std::string last_;
    std::vector<Tone> tones_;
};

}  // namespace con::term

// The record of a screen that headless runs write and tests read: its size
// ("# size COLS ROWS", first), a line of text (UTF-8) for each row, the
// attributes, the cursor, the tones and the command lines.
#pragma once

#include <string>
#include <vector>

#include "cells.h"

namespace con {

struct Tone {
    unsigned hz;
    unsigned ms;
    bool operator==(const Tone&) const = default;
};

std::string screen_text(const Screen& screen);
std::string screen_record(const Screen& screen, const std::vector<Tone>& tones,
                          const std::vector<std::string>& commands);

}  // namespace con

// Shared inside the console module only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "attach.h"
#include "backend.h"

namespace con {

Backend* backend();
void write_window_text(const char* text, std::size_t len);
void teletype(Screen& s, unsigned char c);
void ring_bell();
std::uint16_t read_enhanced_key();
// A new attach starts with no half-read key and no tone sounding.
void reset_keyboard();
void reset_speaker();

}  // namespace con

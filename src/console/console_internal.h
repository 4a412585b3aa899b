// Shared inside the console module only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "attach.h"
#include "backend.h"

namespace con {

Backend* backend();
// The screen takes the size the backend now offers, when it is sized by it.
void take_backend_size();
void write_window_text(const char* text, std::size_t len);
void teletype(Screen& s, unsigned char c);
void ring_bell();
std::uint16_t read_enhanced_key();
// The key waiting, of those the program takes; nullopt when none.
std::optional<std::uint16_t> peek_enhanced_key();
// A new attach starts with no half-read key and no tone sounding.
void reset_keyboard();
void reset_speaker();

}  // namespace con

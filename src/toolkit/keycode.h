// The key code reader: the BIOS enhanced keyboard read, scan code high,
// character low.
#pragma once

#include <cstdint>

namespace tk {

// 10h selects the enhanced read, so grey keys keep their E0h.
constexpr std::uint8_t Ext_kb_flag = 0x10;
// Non-zero would fold the grey keys onto their keypad twins.
constexpr std::uint8_t Trans_E0 = 0;

std::uint16_t GETKC();

}  // namespace tk

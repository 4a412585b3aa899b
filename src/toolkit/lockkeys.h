// The lock states in the BIOS keyboard flag byte. The keyboard interrupt writes
// the same byte, so each switch changes its bit in one indivisible update.
#pragma once

#include <cstdint>

namespace tk {

constexpr std::uint8_t SCROLL_LOCK_BIT = 0x10;
constexpr std::uint8_t NUM_LOCK_BIT = 0x20;
constexpr std::uint8_t CAPS_LOCK_BIT = 0x40;

void CAPS_ON();
void CAPS_OFF();
void NUM_ON();
void NUM_OFF();
void SCROLL_ON();
void SCROLL_OFF();

}  // namespace tk

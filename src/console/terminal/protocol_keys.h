// The keys of the keyboard protocol's reports, CSI code ; modifiers ; text u,
// as BIOS codes.
#pragma once

#include <cstdint>
#include <optional>

namespace con::term {

// code: the key's number (its unshifted character, or one of the protocol's
// functional numbers); mods: con::key::Mod bits; text: the character it
// typed, 0 when none.
std::optional<std::uint16_t> protocol_key(unsigned code, unsigned mods, char32_t text);

}  // namespace con::term

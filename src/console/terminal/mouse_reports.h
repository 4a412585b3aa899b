// The terminal's mouse reports, asked for only when the program takes the
// mouse in a terminal (console/mouse.h): button reports in the SGR form, which
// tells a release from a press and has no column limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace con::term {

// What turns the reports on, and what turns them off again in the reverse order.
constexpr std::string_view MOUSE_ON = "\x1b[?1000h\x1b[?1006h";
constexpr std::string_view MOUSE_OFF = "\x1b[?1006l\x1b[?1000l";

// The bytes after CSI M in the old report, which a terminal without the SGR
// form sends: button, column and row, each a byte.
constexpr std::size_t OLD_REPORT_BYTES = 3;

// The key a report's button number gives: a notch of the wheel, pressed (the
// held modifiers do not matter); none for the buttons, their releases and
// moves, which the programs do not take.
std::optional<std::uint16_t> wheel_of_report(int button, bool press);

}  // namespace con::term

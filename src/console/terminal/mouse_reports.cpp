/*
 * Picks wheel notches out of mouse button numbers; other buttons and releases give nullopt.
 */
#include "mouse_reports.h"

#include "console/keys.h"

namespace con::term {

namespace {

constexpr int MODIFIER_BITS = 4 | 8 | 16;  // Shift, Meta, Ctrl
constexpr int WHEEL_FORWARD = 64, WHEEL_BACK = 65;

}  // namespace

std::optional<std::uint16_t> wheel_of_report(int button, bool press) {
    if (!press) return std::nullopt;
    // Button 80 is 64 + 16, so Ctrl with the wheel forward still gives WHEEL_UP.
    switch (button & ~MODIFIER_BITS) {
        case WHEEL_FORWARD: return key::WHEEL_UP;
        case WHEEL_BACK: return key::WHEEL_DOWN;
        default: return std::nullopt;
    }
}

}  // namespace con::term

// The keyboard protocol of progressive enhancement (CSI > flags u), where the
// terminal has it: keypad keys, keypad Enter and the modifiers then come apart
// from the grey keys and from plain text, and each key tells the lock states.
#pragma once

#include <string>

#include "key_decoder.h"

namespace con::term {

class KeyboardProtocol {
public:
    // Whether the terminal answered the protocol's query (see answers.h).
    void start(bool answered) { on_ = answered; }
    bool on() const { return on_; }
    // The bytes that put our flags on the terminal's stack, and take them off.
    std::string push_bytes() const { return on_ ? "\x1b[>25u" : ""; }
    std::string pop_bytes() const { return on_ ? "\x1b[<u" : ""; }

private:
    bool on_ = false;
};

// The console's Caps Lock and Num Lock flags follow the keyboard's.
void follow_locks(LockState locks);

}  // namespace con::term

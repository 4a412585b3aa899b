// The keyboard protocol of progressive enhancement (CSI > flags u), where the
// terminal has it: keypad keys, keypad Enter and the modifiers then come apart
// from the grey keys and from plain text, and each key tells the lock states.
#pragma once

#include <string>
#include <string_view>

#include "key_decoder.h"

namespace con::term {

// What the terminal said to the protocol's query followed by a request for its
// primary device attributes, which every terminal answers.
struct ProtocolAnswers {
    bool complete = false;      // the attributes came, so nothing more will
    bool has_protocol = false;  // the query was answered before them
    std::string other;          // bytes that belong to neither (keys typed)
};
ProtocolAnswers scan_answers(std::string_view bytes);

class KeyboardProtocol {
public:
    // Asks the terminal on in/out (already in raw mode) and waits at most
    // timeout_ms for its answers. Keys typed meanwhile go to *typed.
    void start(int in, int out, int timeout_ms, std::string* typed);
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

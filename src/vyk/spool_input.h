// Where a spool's bytes come from: the input as it is, or the input's
// compressed stream decoded. The spool's filler alone calls it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace vyk {

// A line for the status row on how the input was read; one on damage is
// for when the reads reach where the damage cut the text short.
struct SpoolNote {
    std::string text;
    bool at_end = false;
};

class SpoolInput {
  public:
    enum class Got { bytes, nothing_ready, ended };
    virtual ~SpoolInput() = default;
    // Up to `want` bytes into `to` (*count of them), waiting at most wait_ms
    // for input that has nothing ready.
    virtual Got take(char* to, std::size_t want, int wait_ms, std::size_t* count) = 0;
    // Empty while there is nothing to say.
    virtual SpoolNote note() const { return {}; }
};

// Reads fd (closed with the input) as it is.
std::unique_ptr<SpoolInput> raw_input(int fd);

// Reads fd after `head` (bytes already taken from it): decoded when they
// start as a compressed stream, else as they are.
std::unique_ptr<SpoolInput> decoding_input(int fd, std::string head);

}  // namespace vyk

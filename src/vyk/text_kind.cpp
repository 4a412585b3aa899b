#include "vyk/text_kind.h"

#include <cstring>

namespace vyk {

namespace {

constexpr std::size_t FIRST_BLOCK = 4096;

}  // namespace

int TextKind::line_end_for(const unsigned char* sample, std::size_t n) const {
    if (line_end_rule == LineEndRule::first_block) {
        for (std::size_t i = 0; i < n && i < FIRST_BLOCK && sample[i] != 0; ++i)
            if (sample[i] == '\n') return 10;
        return 13;
    }
    if (std::memchr(sample, '\n', n) != nullptr) return 10;
    return std::memchr(sample, '\r', n) != nullptr ? 13 : 10;
}

}  // namespace vyk

/*
 * Decides whether a file shows as UTF-8. start answers at once, but for an ASCII sample it also
 * keeps the sample's length; passed compares the reader's position with it, and settle then asks
 * the locale once and clears it.
 */
#include "vyk/encoding_guess.h"

#include <unistd.h>

#include "vyk/utf8_text.h"

namespace vyk {

bool EncodingGuess::start(TextEncoding chosen, int fh, unsigned char* room) {
    locale_waits_past_ = -1;
    if (chosen != TextEncoding::automatic) return chosen == TextEncoding::utf8;
    // pread leaves the descriptor's offset where it was. A failed read counts as an empty sample.
    const ssize_t got = pread(fh, room, ENCODING_SAMPLE, 0);
    const std::size_t length = got > 0 ? static_cast<std::size_t>(got) : 0;
    switch (classify_sample(room, length)) {
        case SampleKind::utf8: return true;
        case SampleKind::ascii: locale_waits_past_ = static_cast<std::int64_t>(length); return false;
        case SampleKind::other: return false;
    }
    return false;
}

bool EncodingGuess::passed(std::int64_t position) const {
    return locale_waits_past_ >= 0 && position > locale_waits_past_;
}

std::optional<bool> EncodingGuess::settle() {
    if (locale_waits_past_ < 0) return std::nullopt;
    locale_waits_past_ = -1;
    return locale_is_utf8();
}

}  // namespace vyk

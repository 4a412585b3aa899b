// How the file on view is shown: as the user chose, or as its first
// ENCODING_SAMPLE bytes (what has arrived of them, for a spool) say; nothing
// later changes it. A sample of plain ASCII leaves the choice to the locale,
// whose files cost a start more than all the rest of the guess: ASCII shows
// the same either way, so the locale is asked once anything past the sample
// may show, and the text is taken as code page 437 meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "vyk/state.h"

namespace vyk {

constexpr std::size_t ENCODING_SAMPLE = 64 * 1024;

// The guess for one file after another; a new file forgets the last one's.
class EncodingGuess {
  public:
    // Guesses for the file just opened as `fh`: true when it shows as UTF-8.
    // Only a guess reads the sample, into `room` (ENCODING_SAMPLE bytes the
    // caller has to spare), and looks at no more of it than the read wrote.
    bool start(TextEncoding chosen, int fh, unsigned char* room);
    // Whether the locale, still to be asked, has its say before the reader
    // at `position` shows anything: it is past the sample.
    bool passed(std::int64_t position) const;
    // The locale's answer (true: UTF-8) while it is still to be asked; once
    // asked, nothing.
    std::optional<bool> settle();

  private:
    // The end of the sample while the locale is still to be asked; -1 when not.
    std::int64_t locale_waits_past_ = -1;
};

}  // namespace vyk

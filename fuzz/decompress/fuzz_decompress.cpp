// Damaged streams of each compressed form through its decoder, in the small
// pieces the spool gives: it must end (done, damaged, cut short or out of
// memory), never loop, and never write past its room. The first byte picks
// the form when the stream's own magic names none, so that mutated headers
// are decoded too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "vyk/decompress/decoder.h"

namespace {

constexpr decompress::Format FORMS[] = {decompress::Format::gzip, decompress::Format::xz,
                                        decompress::Format::zstd, decompress::Format::bzip2};
// Output a run may make: a bomb's worth is no fault, only slow.
constexpr std::size_t MOST_MADE = 64 * 1024 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    auto format = decompress::format_of(data + 1, size - 1, true);
    if (!format || *format == decompress::Format::none) format = FORMS[data[0] % 4];
    // The piece sizes come from the first byte too.
    const std::size_t in_step = 1 + (data[0] >> 2) * 37, out_room = 1 + (data[0] >> 4) * 1021;
    data += 1;
    size -= 1;
    std::string error;
    const auto decoder = decompress::make_decoder(*format, &error);
    if (!decoder) return 0;
    static unsigned char out[16 * 1021 + 1 + 16];
    std::size_t at = 0, given = 0, made = 0;
    for (int stalls = 0;;) {
        given = std::min(size, given + in_step);
        const bool last = given == size;
        // A guard past the room shows a write beyond it.
        out[out_room] = 0xa5;
        const decompress::Step step = decoder->run(data + at, given - at, out, out_room, last);
        if (out[out_room] != 0xa5 || step.taken > given - at || step.made > out_room) std::abort();
        at += step.taken;
        made += step.made;
        if (step.state != decompress::State::going || made > MOST_MADE) break;
        stalls = step.taken || step.made || !last ? 0 : stalls + 1;
        // At the input's end a decoder that makes no progress must say why.
        if (stalls > 2) std::abort();
    }
    return 0;
}

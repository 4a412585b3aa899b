// The key decoder on arbitrary bytes, with one terminal's terminfo key strings
// loaded: pieces that arrive within the escape delay decode as the whole (the
// same keys with the same modifiers, the same lock states), and nothing is
// left held once it has passed.
// The input: the terminal, lock reports on or off, up to 16 cuts, the bytes;
// corpus/ keeps inputs that once failed and seeds of the mouse's reports, run
// before any new ones; decoder.dict names the pieces terminals send.
#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/terminal/key_decoder.h"
#include "console/terminal/terminfo.h"

namespace {

using Strings = std::vector<con::term::EntryKey>;

// The position in this list is the terminal's number: g_strings keeps its keys at the same index,
// and the fuzz input picks by it, so reordering makes saved inputs test another terminal.
constexpr std::array TERMS{"xterm-256color", "rxvt-unicode-256color", "st-256color", "xterm-kitty", "linux"};
std::array<Strings, TERMS.size()> g_strings;

con::term::KeyDecoder decoder_for(std::size_t term, bool lock_reports) {
    con::term::KeyDecoder decoder;
    for (const con::term::EntryKey& k : g_strings[term]) decoder.add_sequence(k.bytes, k.code, k.mods);
    decoder.set_lock_reports(lock_reports);
    return decoder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const int fd = open("/dev/null", O_WRONLY);
    for (std::size_t i = 0; i < TERMS.size(); ++i) {
        con::term::Capabilities caps;
        std::string error;
        // A missing entry would fuzz less than it claims to.
        if (!con::term::load_capabilities(TERMS[i], fd, &caps, &error)) {
            std::fprintf(stderr, "fuzz_decoder: %s\n", error.c_str());
            std::exit(1);
        }
        g_strings[i] = con::term::load_keys();
    }
    close(fd);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::size_t term = in.ConsumeIntegralInRange<std::size_t>(0, TERMS.size() - 1);
    const bool lock_reports = in.ConsumeBool();
    std::vector<std::size_t> cuts;
    for (int n = in.ConsumeIntegralInRange(0, 16); n > 0; --n) cuts.push_back(in.ConsumeIntegral<std::uint16_t>());
    const std::string bytes = in.ConsumeRemainingBytesAsString();

    auto whole = decoder_for(term, lock_reports);
    std::vector<con::term::DecodedKey> expected;
    whole.feed(bytes, &expected);
    whole.flush(&expected);
    if (whole.pending()) std::abort();

    auto split = decoder_for(term, lock_reports);
    std::vector<con::term::DecodedKey> got;
    std::size_t at = 0;
    for (std::size_t cut : cuts) {
        const std::size_t length = bytes.empty() ? 0 : cut % (bytes.size() - at + 1);
        split.feed(std::string_view(bytes).substr(at, length), &got);
        at += length;
    }
    split.feed(std::string_view(bytes).substr(at), &got);
    split.flush(&got);
    if (split.pending() || got != expected || split.take_locks() != whole.take_locks()) std::abort();
    return 0;
}

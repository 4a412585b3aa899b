// A compressed stream turned back into its bytes a piece at a time, so that
// the caller decides how much is made: nothing is decoded that no one asked
// for. Every member, stream or frame joined one after another is read.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "vyk/decompress/format.h"

namespace decompress {

enum class State {
    going,
    done,       // every member ended where the input did
    damaged,    // bytes no member can hold
    truncated,  // the input ended inside a member
    memory,     // the stream asks for more memory than is allowed or there is
};

struct Step {
    std::size_t taken = 0;  // of the input
    std::size_t made = 0;   // into the output
    State state = State::going;
};

class Decoder {
  public:
    virtual ~Decoder() = default;
    // Decodes from `in` into `out` as far as either goes; `last` says no
    // input follows `in`. Going with nothing taken or made: more input is
    // needed.
    virtual Step run(const unsigned char* in, std::size_t in_size, unsigned char* out, std::size_t out_size,
                     bool last) = 0;
};

// nullptr, with the reason in *error, when the form's library cannot be
// loaded or its decoder cannot start.
std::unique_ptr<Decoder> make_decoder(Format format, std::string* error);

// The decoders of each form, made by make_decoder.
std::unique_ptr<Decoder> make_gzip_decoder(std::string* error);
std::unique_ptr<Decoder> make_xz_decoder(std::string* error);
std::unique_ptr<Decoder> make_zstd_decoder(std::string* error);
std::unique_ptr<Decoder> make_bzip2_decoder(std::string* error);

}  // namespace decompress

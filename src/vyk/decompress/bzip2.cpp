// bzip2 through libbz2, started afresh for each stream joined to the last.
#include <bzlib.h>

#include "vyk/decompress/decoder.h"
#include "vyk/decompress/library.h"

namespace decompress {

namespace {

// Pointers to the libbz2 calls found at run time. Taking each type from bzlib.h's own declaration
// keeps calls through them checked against the real signatures.
struct Bz2 {
    decltype(&BZ2_bzDecompressInit) init;
    decltype(&BZ2_bzDecompress) decode;
    decltype(&BZ2_bzDecompressEnd) end;
};

bool bind(void* library, Bz2* b) {
    return os::find_call(library, "BZ2_bzDecompressInit", &b->init) && os::find_call(library, "BZ2_bzDecompress", &b->decode) &&
           os::find_call(library, "BZ2_bzDecompressEnd", &b->end);
}

// Keeps one libbz2 stream alive across calls to run. between_ is set when a stream has ended, and
// the old one is replaced only once more input comes.
class Bzip2Decoder final : public Decoder {
  public:
    explicit Bzip2Decoder(const Bz2* b) : b_(b) {}
    ~Bzip2Decoder() override {
        // started_ is false after a failed init, so a restart that fails in run, where the old
        // stream was already ended, does not end it a second time here.
        if (started_) b_->end(&stream_);
    }
    Bzip2Decoder(const Bzip2Decoder&) = delete;
    Bzip2Decoder& operator=(const Bzip2Decoder&) = delete;

    bool start() {
        // Zeroed, so that libbz2 uses its own allocator and nothing of an ended stream is carried
        // over.
        stream_ = {};
        started_ = b_->init(&stream_, 0, 0) == BZ_OK;
        return started_;
    }

    Step run(const unsigned char* in, std::size_t in_size, unsigned char* out, std::size_t out_size,
             bool last) override {
        if (between_) {
            // No input after a finished stream is a proper end, not a new stream. If a fresh one
            // were started here with nothing to read, the last call would come out as truncated.
            if (in_size == 0) return {0, 0, last ? State::done : State::going};
            b_->end(&stream_);
            if (!start()) return {0, 0, State::memory};
            between_ = false;
        }
        stream_.next_in = const_cast<char*>(reinterpret_cast<const char*>(in));
        stream_.avail_in = static_cast<unsigned>(in_size);
        stream_.next_out = reinterpret_cast<char*>(out);
        stream_.avail_out = static_cast<unsigned>(out_size);
        const int rc = b_->decode(&stream_);
        // The library counts both sizes down: 100 bytes given with 30 left over makes taken 70.
        Step step{in_size - stream_.avail_in, out_size - stream_.avail_out, State::going};
        if (rc == BZ_STREAM_END) {
            between_ = true;
            // With input left over the state stays going, and the next call reads the rest as
            // another stream.
            if (last && step.taken == in_size) step.state = State::done;
        } else if (rc == BZ_MEM_ERROR) {
            step.state = State::memory;
        } else if (rc != BZ_OK) {
            // Output room left over means the decoder stopped for want of input. With a full
            // buffer more may be waiting, so the state stays going.
            step.state = State::damaged;
        } else if (last && step.taken == in_size && step.made < out_size) {
            step.state = State::truncated;
        }
        return step;
    }

  private:
    const Bz2* b_;
    bz_stream stream_{};
    bool started_ = false;
    bool between_ = false;
};

}  // namespace

std::unique_ptr<Decoder> make_bzip2_decoder(std::string* error) {
    const Bz2* b = library_calls<Bz2>(QX_BZ2_LIBRARY, bind, error);
    if (!b) return nullptr;
    auto decoder = std::make_unique<Bzip2Decoder>(b);
    if (!decoder->start()) {
        *error = "libbz2 cannot start";
        return nullptr;
    }
    return decoder;
}

}  // namespace decompress

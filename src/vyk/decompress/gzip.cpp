// gzip through zlib: each member read with a fresh header, the next one
// starting where the last ended.
#include <zlib.h>

#include "vyk/decompress/decoder.h"
#include "vyk/decompress/library.h"

namespace decompress {

namespace {

struct Zlib {
    // inflateInit2 is a macro in zlib.h, so the function behind it is looked up, and start passes
    // the version and structure size the macro would add.
    decltype(&inflateInit2_) init;
    decltype(&inflate) decode;
    decltype(&inflateReset) reset;
    decltype(&inflateEnd) end;
};

bool bind(void* library, Zlib* z) {
    return os::find_call(library, "inflateInit2_", &z->init) && os::find_call(library, "inflate", &z->decode) &&
           os::find_call(library, "inflateReset", &z->reset) && os::find_call(library, "inflateEnd", &z->end);
}

// A gzip header only (16), with the largest window.
constexpr int GZIP_WINDOW = 15 + 16;

// Reads joined members with one z_stream: run feeds it, notes a member's end in between_, and
// resets it when the next member's first bytes arrive.
class GzipDecoder final : public Decoder {
  public:
    explicit GzipDecoder(const Zlib* z) : z_(z) {}
    ~GzipDecoder() override {
        if (started_) z_->end(&stream_);
    }
    GzipDecoder(const GzipDecoder&) = delete;
    GzipDecoder& operator=(const GzipDecoder&) = delete;

    bool start() {
        // zlib compares the version and the size with its own and refuses to start on a mismatch.
        // stream_ is zeroed by its initialiser, which selects zlib's default allocator.
        started_ = z_->init(&stream_, GZIP_WINDOW, ZLIB_VERSION, static_cast<int>(sizeof stream_)) == Z_OK;
        return started_;
    }

    Step run(const unsigned char* in, std::size_t in_size, unsigned char* out, std::size_t out_size,
             bool last) override {
        if (between_) {
            // The reset waits for real input: after a complete member, an empty last call is done,
            // while an empty earlier one only asks for more.
            if (in_size == 0) return {0, 0, last ? State::done : State::going};
            // Resetting keeps the allocated state and the gzip window setting, so the next member
            // needs no new init.
            if (z_->reset(&stream_) != Z_OK) return {0, 0, State::memory};
            between_ = false;
        }
        stream_.next_in = const_cast<Bytef*>(in);
        stream_.avail_in = static_cast<uInt>(in_size);
        stream_.next_out = out;
        stream_.avail_out = static_cast<uInt>(out_size);
        const int rc = z_->decode(&stream_, Z_NO_FLUSH);
        Step step{in_size - stream_.avail_in, out_size - stream_.avail_out, State::going};
        if (rc == Z_STREAM_END) {
            between_ = true;
            // Bytes after the member keep the state going: with 50 given and 40 taken, the caller
            // passes the other 10 again and they start a new member.
            if (last && step.taken == in_size) step.state = State::done;
        } else if (rc == Z_MEM_ERROR) {
            // Z_BUF_ERROR is no damage: it says only that no progress was possible, from lack of
            // input or of room. It goes on to the truncation test below.
            step.state = State::memory;
        } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
            step.state = State::damaged;
        } else if (last && step.taken == in_size && step.made < out_size) {
            // Room was left, so inflate has used all it was given.
            step.state = State::truncated;
        }
        return step;
    }

  private:
    const Zlib* z_;
    z_stream stream_{};
    bool started_ = false;
    bool between_ = false;
};

}  // namespace

std::unique_ptr<Decoder> make_gzip_decoder(std::string* error) {
    const Zlib* z = library_calls<Zlib>(QX_ZLIB_LIBRARY, bind, error);
    if (!z) return nullptr;
    auto decoder = std::make_unique<GzipDecoder>(z);
    // On failure the decoder is destroyed with started_ false, so inflateEnd is not called on a
    // stream that was never set up.
    if (!decoder->start()) {
        *error = "zlib cannot start";
        return nullptr;
    }
    return decoder;
}

}  // namespace decompress

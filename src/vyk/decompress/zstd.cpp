// zstd through libzstd, which reads frame after frame (skippable ones too).
#include <zstd.h>
#include <zstd_errors.h>

#include "vyk/decompress/decoder.h"
#include "vyk/decompress/library.h"

namespace decompress {

namespace {

struct Zstd {
    decltype(&ZSTD_createDStream) create;
    decltype(&ZSTD_freeDStream) free;
    decltype(&ZSTD_decompressStream) decode;
    decltype(&ZSTD_isError) is_error;
    decltype(&ZSTD_getErrorCode) error_code;
};

bool bind(void* library, Zstd* z) {
    return os::find_call(library, "ZSTD_createDStream", &z->create) && os::find_call(library, "ZSTD_freeDStream", &z->free) &&
           os::find_call(library, "ZSTD_decompressStream", &z->decode) && os::find_call(library, "ZSTD_isError", &z->is_error) &&
           os::find_call(library, "ZSTD_getErrorCode", &z->error_code);
}

// Owns the stream it is given and frees it when destroyed. One stream serves all frames, since
// libzstd begins the next frame by itself.
class ZstdDecoder final : public Decoder {
  public:
    ZstdDecoder(const Zstd* z, ZSTD_DStream* stream) : z_(z), stream_(stream) {}
    ~ZstdDecoder() override { z_->free(stream_); }
    ZstdDecoder(const ZstdDecoder&) = delete;
    ZstdDecoder& operator=(const ZstdDecoder&) = delete;

    Step run(const unsigned char* in, std::size_t in_size, unsigned char* out, std::size_t out_size,
             bool last) override {
        // Both positions start at 0 in each call, so afterwards they are the counts of bytes taken
        // and made.
        ZSTD_inBuffer input{in, in_size, 0};
        ZSTD_outBuffer output{out, out_size, 0};
        const std::size_t rc = z_->decode(stream_, &output, &input);
        Step step{input.pos, output.pos, State::going};
        // The result is either an error or a hint of how much input to give next, so it must be
        // tested before it is compared with 0.
        if (z_->is_error(rc)) {
            const ZSTD_ErrorCode code = z_->error_code(rc);
            // A frame whose window is above the decoder's limit is reported as a memory matter,
            // not as damage.
            step.state = code == ZSTD_error_memory_allocation || code == ZSTD_error_frameParameter_windowTooLarge
                             ? State::memory
                             : State::damaged;
            return step;
        }
        // 0 means a frame is fully decoded and written out. A later call without input returns a
        // nonzero hint for the next header, so between_ is cleared only when bytes were taken. A
        // frame ending at the input's end, followed by an empty last call, thus still gives done.
        if (rc == 0) between_ = true;
        else if (step.taken > 0) between_ = false;
        // Room left: the decoder has used all it was given.
        if (last && step.taken == in_size && step.made < out_size)
            step.state = between_ ? State::done : State::truncated;
        return step;
    }

  private:
    const Zstd* z_;
    ZSTD_DStream* stream_;
    bool between_ = false;
};

}  // namespace

std::unique_ptr<Decoder> make_zstd_decoder(std::string* error) {
    const Zstd* z = library_calls<Zstd>(QX_ZSTD_LIBRARY, bind, error);
    if (!z) return nullptr;
    ZSTD_DStream* stream = z->create();
    if (!stream) {
        *error = "libzstd cannot start";
        return nullptr;
    }
    // From here the decoder owns the stream.
    return std::make_unique<ZstdDecoder>(z, stream);
}

}  // namespace decompress

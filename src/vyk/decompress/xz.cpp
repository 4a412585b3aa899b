// xz through liblzma, its streams (and the padding between them) read as one.
#include <lzma.h>

#include "vyk/decompress/decoder.h"
#include "vyk/decompress/library.h"

namespace decompress {

namespace {

struct Lzma {
    decltype(&lzma_stream_decoder) start;
    decltype(&lzma_code) code;
    decltype(&lzma_end) end;
};

bool bind(void* library, Lzma* l) {
    return os::find_call(library, "lzma_stream_decoder", &l->start) && os::find_call(library, "lzma_code", &l->code) &&
           os::find_call(library, "lzma_end", &l->end);
}

// xz -9 (and -9e) decodes with a 64 MiB dictionary; room beyond it for the
// decoder's own state, and no more, so a crafted header cannot take the
// machine.
constexpr std::uint64_t MEMORY_LIMIT = 80ULL * 1024 * 1024;

class XzDecoder final : public Decoder {
  public:
    explicit XzDecoder(const Lzma* l) : l_(l) {}
    ~XzDecoder() override {
        if (started_) l_->end(&stream_);
    }
    XzDecoder(const XzDecoder&) = delete;
    XzDecoder& operator=(const XzDecoder&) = delete;

    bool start() {
        started_ = l_->start(&stream_, MEMORY_LIMIT, LZMA_CONCATENATED) == LZMA_OK;
        return started_;
    }

    Step run(const unsigned char* in, std::size_t in_size, unsigned char* out, std::size_t out_size,
             bool last) override {
        stream_.next_in = in;
        stream_.avail_in = in_size;
        stream_.next_out = out;
        stream_.avail_out = out_size;
        const lzma_ret rc = l_->code(&stream_, last ? LZMA_FINISH : LZMA_RUN);
        Step step{in_size - stream_.avail_in, out_size - stream_.avail_out, State::going};
        switch (rc) {
            case LZMA_OK: break;
            case LZMA_STREAM_END: step.state = State::done; break;
            // Only ever at the input's end: no progress could be made.
            case LZMA_BUF_ERROR: step.state = State::truncated; break;
            case LZMA_MEM_ERROR:
            case LZMA_MEMLIMIT_ERROR: step.state = State::memory; break;
            default: step.state = State::damaged; break;
        }
        return step;
    }

  private:
    const Lzma* l_;
    lzma_stream stream_ = LZMA_STREAM_INIT;
    bool started_ = false;
};

}  // namespace

std::unique_ptr<Decoder> make_xz_decoder(std::string* error) {
    const Lzma* l = library_calls<Lzma>(QX_LZMA_LIBRARY, bind, error);
    if (!l) return nullptr;
    auto decoder = std::make_unique<XzDecoder>(l);
    if (!decoder->start()) {
        *error = "liblzma cannot start";
        return nullptr;
    }
    return decoder;
}

}  // namespace decompress

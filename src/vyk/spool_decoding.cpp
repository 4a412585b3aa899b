// The input told by its first bytes: a compressed stream is decoded into the
// spool, no further than the spool asks, so its bound holds for what the
// stream holds; anything else goes in as it is.
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "vyk/decompress/decoder.h"
#include "vyk/spool_input.h"

namespace vyk {

namespace {

// Input taken from the stream at a time.
constexpr std::size_t INPUT_CHUNK = 64 * 1024;
// Input read for no output before the filler is let look up (a viewer
// leaving is seen there), as over a long skippable frame.
constexpr std::size_t READ_FOR_NOTHING = 1024 * 1024;

const char* note_of(decompress::State state) {
    switch (state) {
        case decompress::State::damaged: return "Compressed data damaged: shown up to the damage.";
        case decompress::State::truncated: return "Compressed data cut short: shown up to where it ends.";
        case decompress::State::memory: return "Compressed data needs more memory than allowed: shown up to there.";
        case decompress::State::going:
        case decompress::State::done: break;
    }
    return "";
}

class DecodingInput final : public SpoolInput {
  public:
    DecodingInput(int fd, std::string head) : raw_(raw_input(fd)), head_(std::move(head)) {}

    Got take(char* to, std::size_t want, int wait_ms, std::size_t* count) override {
        if (!decided_ && !decide(wait_ms)) return Got::nothing_ready;
        return decoder_ ? take_decoded(reinterpret_cast<unsigned char*>(to), want, wait_ms, count)
                        : take_as_is(to, want, wait_ms, count);
    }

    SpoolNote note() const override { return note_; }

  private:
    // False while the first bytes could still say either.
    bool decide(int wait_ms) {
        std::optional<decompress::Format> format;
        while (!(format = decompress::format_of(reinterpret_cast<const unsigned char*>(head_.data()), head_.size(),
                                                ended_))) {
            char more[decompress::MAGIC_BYTES];
            std::size_t got = 0;
            const Got g = raw_->take(more, decompress::MAGIC_BYTES - head_.size(), wait_ms, &got);
            if (g == Got::nothing_ready) return false;
            if (g == Got::ended) ended_ = true;
            else head_.append(more, got);
        }
        decided_ = true;
        if (*format == decompress::Format::none) return true;
        std::string why;
        decoder_ = decompress::make_decoder(*format, &why);
        if (!decoder_) {
            note_.text = std::string(decompress::library_of(*format)) +
                         " cannot be loaded: the compressed bytes are shown as they are.";
            return true;
        }
        input_.assign(head_.begin(), head_.end());
        input_.resize(std::max(input_.size(), INPUT_CHUNK));
        input_end_ = head_.size();
        head_.clear();
        return true;
    }

    Got take_as_is(char* to, std::size_t want, int wait_ms, std::size_t* count) {
        if (head_taken_ < head_.size()) {
            *count = std::min(want, head_.size() - head_taken_);
            std::memcpy(to, head_.data() + head_taken_, *count);
            head_taken_ += *count;
            return Got::bytes;
        }
        return ended_ ? Got::ended : raw_->take(to, want, wait_ms, count);
    }

    void finish(decompress::State state) {
        finished_ = true;
        note_ = {note_of(state), true};
    }

    Got take_decoded(unsigned char* to, std::size_t want, int wait_ms, std::size_t* count) {
        while (!finished_) {
            const std::size_t pending = input_end_ - input_start_;
            if (pending > 0 || output_waits_ || ended_) {
                const decompress::Step step = decoder_->run(input_.data() + input_start_, pending, to, want, ended_);
                input_start_ += step.taken;
                output_waits_ = step.made == want;
                if (step.state != decompress::State::going) finish(step.state);
                if (step.made > 0 || step.taken > 0) stalled_ = 0;
                if (step.made > 0) {
                    read_for_nothing_ = 0;
                    *count = step.made;
                    return Got::bytes;
                }
                if (finished_ || step.taken > 0) continue;
                // A decoder that goes nowhere at the input's end is cut short.
                if (ended_) {
                    if (++stalled_ > 1) finish(decompress::State::truncated);
                    continue;
                }
            }
            if (input_start_ > 0) {
                std::memmove(input_.data(), input_.data() + input_start_, input_end_ - input_start_);
                input_end_ -= input_start_;
                input_start_ = 0;
            }
            // A full buffer the decoder takes nothing of is no stream it knows.
            if (input_end_ == input_.size()) {
                finish(decompress::State::damaged);
                continue;
            }
            if (read_for_nothing_ > READ_FOR_NOTHING) {
                read_for_nothing_ = 0;
                return Got::nothing_ready;
            }
            std::size_t got = 0;
            const Got g = raw_->take(reinterpret_cast<char*>(input_.data() + input_end_), input_.size() - input_end_,
                                     wait_ms, &got);
            if (g == Got::nothing_ready) return g;
            if (g == Got::ended) ended_ = true;
            else input_end_ += got;
            read_for_nothing_ += got;
        }
        return Got::ended;
    }

    std::unique_ptr<SpoolInput> raw_;
    std::string head_;  // the first bytes, until a decoder takes them
    std::size_t head_taken_ = 0;
    bool ended_ = false;
    bool decided_ = false;
    std::unique_ptr<decompress::Decoder> decoder_;
    std::vector<unsigned char> input_;
    std::size_t input_start_ = 0, input_end_ = 0;
    bool output_waits_ = false;  // the last step filled its room: more may be made without input
    int stalled_ = 0;
    std::size_t read_for_nothing_ = 0;
    bool finished_ = false;
    SpoolNote note_;
};

}  // namespace

std::unique_ptr<SpoolInput> decoding_input(int fd, std::string head) {
    return std::make_unique<DecodingInput>(fd, std::move(head));
}

}  // namespace vyk

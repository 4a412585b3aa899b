// A console backend with no terminal: keys come from a script, and the final
// screen, the tones and the command lines are recorded for inspection.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "backend.h"
#include "screen_record_format.h"

namespace con {

class HeadlessBackend : public Backend {
public:
    HeadlessBackend() = default;
    explicit HeadlessBackend(bool monochrome) : monochrome_(monochrome) {}
    explicit HeadlessBackend(const std::vector<std::uint16_t>& keys);

    // Appends keys from a script: whitespace-separated key names (Esc, Enter,
    // Down, F1, Ctrl+Left, Alt+X, ...), hexadecimal codes (0x4800), a new
    // size as a terminal's resize gives it (Resize=120x40), and "quoted
    // text" typed a character at a time; # starts a comment.
    // Returns an error message, or an empty string when the script is good.
    std::string add_script(const std::string& script);
    void add_keys(const std::vector<std::uint16_t>& keys);
    void add_text(const std::string& text);
    // The text mode offered from the start; a resize in the keys changes it.
    void set_screen_size(ScreenSize size) { size_ = size; }
    // A resize after the keys so far.
    void add_resize(ScreenSize size);

    void present(const Screen&) override {}
    std::optional<std::uint16_t> read_key(const Screen&, bool wait) override;
    std::optional<std::uint16_t> peek_key(const Screen&) override;
    void tone(unsigned hz, unsigned ms) override { tones_.push_back({hz, ms}); }
    void delay(unsigned ms) override { virtual_ms_ += ms; }
    std::time_t clock() override;
    ProgramEnd run_program(Screen& screen, const ProgramRun& run) override;
    void command_line(const std::string& line) override { commands_.push_back(line); }
    void finish(const Screen&) override {}
    bool monochrome() const override { return monochrome_; }
    ScreenSize screen_size() const override { return size_; }
    void set_title(const std::string& title) override { title_ = title; }

    const std::vector<Tone>& tones() const { return tones_; }
    const std::vector<std::string>& commands() const { return commands_; }
    // The last title set; empty when none was.
    const std::string& title() const { return title_; }
    std::size_t keys_left() const { return keys_.size(); }
    // Advances the fake clock by ms milliseconds, as a test's clock would.
    void advance_clock(long long ms) { virtual_ms_ += ms; }

private:
    std::deque<std::uint16_t> keys_;
    std::vector<Tone> tones_;
    std::vector<std::string> commands_;
    std::string title_;
    long long virtual_ms_ = 0;
    bool monochrome_ = false;
    ScreenSize size_{};
    std::deque<ScreenSize> resizes_;  // one for each RESIZE among keys_
};

}  // namespace con

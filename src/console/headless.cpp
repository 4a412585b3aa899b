/*
 * Stands in for a keyboard, clock and display with queues and a counter. Scripts, texts and code
 * lists all end up in one key queue, which read_key empties from the front and peek_key only looks
 * at. Sizes wait in a second queue and take effect when their RESIZE key is read, so the order of
 * adding is the order the program sees. Time passes only through delays, looks at the clock and
 * advance_clock.
 */
#include "headless.h"

#include <cctype>
#include <cstdlib>

#include "console_internal.h"
#include "key_chars.h"
#include "key_names.h"
#include "keys.h"
#include "spawn.h"
#include "text_mode.h"

namespace con {

namespace {

constexpr std::string_view RESIZE_WORD = "resize=";

// Only the script's word is lowered, so RESIZE_WORD itself has to stay in lower case.
bool is_resize_word(const std::string& word) {
    if (word.size() < RESIZE_WORD.size()) return false;
    for (std::size_t i = 0; i < RESIZE_WORD.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(word[i])) != RESIZE_WORD[i]) return false;
    return true;
}

}  // namespace

HeadlessBackend::HeadlessBackend(const std::vector<std::uint16_t>& keys) : keys_(keys.begin(), keys.end()) {}

void HeadlessBackend::add_keys(const std::vector<std::uint16_t>& keys) {
    keys_.insert(keys_.end(), keys.begin(), keys.end());
}

// A line break in the text becomes Ctrl+Enter, as for_char gives it, not Enter.
void HeadlessBackend::add_text(const std::string& text) {
    for (unsigned char c : text) {
        // Bytes no key gives (code page 437 letters, say) come as Alt+keypad
        // would give them: the character with scan code 0.
        keys_.push_back(key::for_char(c).value_or(c));
    }
}

// Key and size are queued together, since read_key pairs the first RESIZE with the first size.
void HeadlessBackend::add_resize(ScreenSize size) {
    keys_.push_back(key::RESIZE);
    resizes_.push_back(size);
}

// Keys are queued as the words are read, so those before a bad word stay queued when an error
// comes back. A # or a quote counts only where a word would start; inside a word it is part of the
// name.
std::string HeadlessBackend::add_script(const std::string& script) {
    std::size_t i = 0;
    const std::size_t n = script.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(script[i]);
        if (std::isspace(c)) {
            ++i;
        } else if (c == '#') {
            while (i < n && script[i] != '\n') ++i;
        } else if (c == '"') {
            // There is no escape for a quote, so the text ends at the next one; it may run over
            // several lines.
            const std::size_t end = script.find('"', i + 1);
            if (end == std::string::npos) return "unterminated text in the key script";
            add_text(script.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            std::size_t end = i;
            while (end < n && !std::isspace(static_cast<unsigned char>(script[end]))) ++end;
            const std::string word = script.substr(i, end - i);
            i = end;
            if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
                char* rest = nullptr;
                const unsigned long v = std::strtoul(word.c_str() + 2, &rest, 16);
                // Anything left after the digits is refused, and so is a number too long for
                // strtoul, which comes back as its largest value.
                if (*rest || v > 0xFFFF) return "bad key code in the key script: " + word;
                keys_.push_back(static_cast<std::uint16_t>(v));
            } else if (is_resize_word(word)) {
                const auto size = parse_screen_size(std::string_view(word).substr(RESIZE_WORD.size()));
                if (!size) return "bad size in the key script (20x4 to 255x255): " + word;
                add_resize(*size);
            } else if (auto k = key::by_name(word)) {
                keys_.push_back(*k);
            } else {
                return "unknown key in the key script: " + word;
            }
        }
    }
    return {};
}

std::optional<std::uint16_t> HeadlessBackend::read_key(const Screen&, bool wait) {
    if (keys_.empty()) {
        if (wait) throw KeysExhausted();
        return std::nullopt;
    }
    const std::uint16_t k = keys_.front();
    keys_.pop_front();
    // The key tells of the size: it holds from the key on.
    if (k == key::RESIZE && !resizes_.empty()) {
        // Until this point screen_size still gives the old size, even if peek_key has already
        // shown the RESIZE.
        size_ = resizes_.front();
        resizes_.pop_front();
    }
    return k;
}

std::optional<std::uint16_t> HeadlessBackend::peek_key(const Screen&) {
    if (keys_.empty()) return std::nullopt;
    return keys_.front();
}

std::time_t HeadlessBackend::clock() {
    // Each look at the clock takes a millisecond, so a loop polling it moves on.
    ++virtual_ms_;
    // Whole seconds from a fixed start: after delay(1500) the first look makes 1501 ms and gives
    // 1'000'000'001.
    return static_cast<std::time_t>(1'000'000'000 + virtual_ms_ / 1000);
}

ProgramEnd HeadlessBackend::run_program(Screen&, const ProgramRun& run) {
    std::string output;
    // The output is gathered whole and reaches the screen only after the program has ended.
    const ProgramEnd end = spawn_and_wait(run, &output);
    STDOUT_WRITE(output.c_str());
    return end;
}

}  // namespace con

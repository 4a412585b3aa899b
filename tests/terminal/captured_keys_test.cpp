// What real terminals send for each key (captured by keys/capture.py, one
// file a terminal), decoded with that terminal's own terminfo entry loaded.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "console/keys.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/terminfo.h"

namespace {

using con::term::DecodedKey;
using con::term::KeyDecoder;
using Keys = std::vector<std::uint16_t>;

struct Line {
    std::string key;
    std::string bytes;
    Keys keys;
    int number;
    unsigned mods = con::key::NONE;  // those the key's bytes must tell
};

struct Capture {
    std::string term;
    bool protocol = false;
    std::vector<Line> lines;
};

std::string from_hex(const std::string& hex) {
    std::string out;
    // Takes two digits at a time, so "1b5b41" becomes Esc, "[" and "A"; a single digit left at the
    // end is dropped.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// The modifiers named before the key's name: "ctrl+Left".
unsigned named_modifiers(const std::string& key) {
    unsigned mods = con::key::NONE;
    for (const auto& [name, mod] : {std::pair{"shift+", con::key::SHIFT}, {"ctrl+", con::key::CTRL}, {"alt+", con::key::ALT}})
        if (key.starts_with(name)) mods |= mod;
    return mods;
}

// A key's bytes tell the modifiers its name holds, unless the terminal sends
// a character for it (A for Shift+a, ^A for Ctrl+a) or what it sends for a
// key without modifiers (st's Alt+Home is Home): then they tell none.
void tell_modifiers(Capture* c) {
    std::set<std::string> plain;
    for (const Line& line : c->lines)
        if (!named_modifiers(line.key)) plain.insert(line.bytes);
    for (Line& line : c->lines) {
        const bool character = !line.bytes.starts_with('\x1b');
        if (!character && !plain.contains(line.bytes)) line.mods = named_modifiers(line.key);
    }
}

// "key bytes code [# why]": bytes "-" when the terminal sends nothing, code
// "-" when the bytes must give no key.
Capture read_capture(const std::filesystem::path& path) {
    Capture c;
    std::ifstream in(path);
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        text = text.substr(0, text.find('#'));
        std::istringstream fields(text);
        std::string first, second, third;
        if (!(fields >> first >> second)) continue;
        if (first == "term") {
            c.term = second;
        } else if (first == "protocol") {
            c.protocol = second == "on";
        } else if (fields >> third && second != "-") {
            Line line{first, from_hex(second), {}, number};
            if (third != "-") line.keys.push_back(static_cast<std::uint16_t>(std::stoi(third, nullptr, 16)));
            c.lines.push_back(line);
        }
    }
    tell_modifiers(&c);
    return c;
}

void load_entry(const std::string& term, KeyDecoder* decoder) {
    con::term::Capabilities caps;
    std::string error;
    const int fd = open("/dev/null", O_WRONLY);
    const bool loaded = con::term::load_capabilities(term.c_str(), fd, &caps, &error);
    close(fd);
    ASSERT_TRUE(loaded) << error;
    for (const con::term::EntryKey& k : con::term::load_keys()) decoder->add_sequence(k.bytes, k.code, k.mods);
}

class CapturedKeys : public testing::TestWithParam<std::string> {};

TEST_P(CapturedKeys, EachKeyGivesItsBiosCodeAndTheModifiersItsBytesTell) {
    const Capture capture = read_capture(std::filesystem::path(QX_KEYS_DIR) / (GetParam() + ".keys"));
    ASSERT_FALSE(capture.term.empty());
    ASSERT_FALSE(capture.lines.empty());
    KeyDecoder decoder;
    load_entry(capture.term, &decoder);
    decoder.set_lock_reports(capture.protocol);
    for (const Line& line : capture.lines) {
        std::vector<DecodedKey> decoded;
        decoder.feed(line.bytes, &decoded);
        decoder.flush(&decoded);
        Keys keys;
        for (const DecodedKey& k : decoded) {
            keys.push_back(k.code);
            EXPECT_EQ(k.mods, line.mods) << GetParam() << ".keys:" << line.number << " " << line.key;
        }
        EXPECT_EQ(keys, line.keys) << GetParam() << ".keys:" << line.number << " " << line.key;
        const auto locks = decoder.take_locks();
        if (capture.protocol && !line.keys.empty()) {
            ASSERT_TRUE(locks.has_value()) << line.key;
            EXPECT_EQ(locks->num, line.key.starts_with("numlock:")) << line.key;
        }
    }
}

// Each value is a file's name without ".keys", so a new capture is tested only once it is listed
// here.
INSTANTIATE_TEST_SUITE_P(Terminals, CapturedKeys,
                         testing::Values("xterm", "urxvt", "st", "kitty", "kitty-protocol", "xfce4-terminal", "linux"),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name;
                             // GoogleTest does not accept "-" in a test name, so "kitty-protocol"
                             // is shown as "kitty_protocol"; GetParam() keeps the hyphen that the
                             // file name needs.
                             for (char c : info.param) name += c == '-' ? '_' : c;
                             return name;
                         });

}  // namespace

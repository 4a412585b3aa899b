// dosbox_call over arbitrary host paths: whatever the bytes, DOSBox, reading
// the commands as its start-up batch file and its mount command do, mounts
// exactly the directories meant, or nothing runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>

#include "dos/dosbox_call.h"

namespace {

using dos::DosboxSetup;

// A batch line as DOSBox reads it: control bytes other than tab, Esc and
// backspace dropped, %% made %, and any other % (a variable) is a fault.
std::optional<std::string> as_batch_reads(const std::string& line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c <= 31 && c != '\t' && c != 0x1B && c != 8) continue;
        if (c == '%') {
            if (i + 1 >= line.size() || line[i + 1] != '%') return std::nullopt;
            ++i;
        }
        out += static_cast<char>(c);
    }
    return out;
}

// DOSBox's word splitting: blanks separate, a quote opens and closes a word.
std::vector<std::string> as_dosbox_splits(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool in_word = false, in_quote = false;
    for (const char c : line) {
        if (in_quote) {
            if (c == '"')
                in_quote = false, words.push_back(word), word.clear();
            else
                word += c;
        } else if (in_word) {
            if (c == ' ')
                in_word = false, words.push_back(word), word.clear();
            else
                word += c;
        } else if (c == '"') {
            in_quote = true;
        } else if (c != ' ') {
            word += c, in_word = true;
        }
    }
    if (in_word || in_quote) words.push_back(word);
    return words;
}

class Paths {
  public:
    explicit Paths(unsigned seed) : rng_(seed) {}

    std::string component() {
        static const std::string special = "\"% \\~-_.>|&;'`$()!#@{}[]=,+\t\n\x01\x7f";
        std::string c;
        const int n = pick(1, 12);
        for (int i = 0; i < n; ++i) {
            const int kind = pick(0, 9);
            if (kind < 5)
                c += static_cast<char>('a' + pick(0, 25));
            else if (kind < 8)
                c += special[static_cast<std::size_t>(pick(0, int(special.size()) - 1))];
            else
                c += static_cast<char>(pick(0x80, 0xFF));
        }
        return c == "." || c == ".." ? c + "x" : c;
    }
    std::string path(int depth) {
        std::string p;
        for (int i = 0; i < depth; ++i) p += "/" + component();
        return p.empty() ? "/" : p;
    }
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  private:
    std::mt19937 rng_;
};

bool mountable_by_hand(const std::string& p) {
    return p.size() <= dos::DOSBOX_LONGEST_ROOT && std::none_of(p.begin(), p.end(), [](char c) {
               return c == '"' || (unsigned char)c < 0x20 || c == 0x7F;
           });
}

TEST(DosboxQuoting, ArbitraryHostPathsMountAsMeantOrNotAtAll) {
    Paths gen(20261224);
    int ran = 0;
    for (int round = 0; round < 20000; ++round) {
        SCOPED_TRACE(round);
        DosboxSetup setup;
        setup.emulator = "dosbox";
        std::map<char, std::string> meant;
        const int drives = gen.pick(0, 4);
        for (int i = 0; i < drives; ++i) {
            const char letter = static_cast<char>('A' + gen.pick(0, 25));
            if (meant.count(letter)) continue;
            meant[letter] = gen.path(gen.pick(0, 6));
            setup.taken += letter;
        }
        for (const auto& [letter, root] : meant) setup.drives.push_back({letter, root});
        if (!setup.drives.empty() && gen.pick(0, 1)) {
            const auto& d =
                setup.drives[static_cast<std::size_t>(gen.pick(0, int(setup.drives.size()) - 1))];
            const int depth = gen.pick(0, 3);
            setup.cwd = depth ? (d.root == "/" ? "" : d.root) + gen.path(depth) : d.root;
        } else {
            setup.cwd = gen.path(gen.pick(1, 6));
        }
        const std::string line = "GAME " + gen.component();

        const dos::DosboxCall call = dos::dosbox_call(setup, line);
        if (call.argv.empty()) {
            EXPECT_FALSE(call.refusal.empty());
            EXPECT_EQ(call.refusal.find('\n'), std::string::npos) << "one line";
            continue;
        }
        ++ran;
        ASSERT_GE(call.argv.size(), 2u);
        EXPECT_EQ(call.argv[0], "dosbox");
        EXPECT_EQ(call.argv[1], "-noautoexec");
        EXPECT_LE((call.argv.size() - 2) / 2, dos::DOSBOX_MOST_COMMANDS);
        std::map<char, std::string> mounted;
        std::vector<std::string> rest;
        for (std::size_t i = 2; i + 1 < call.argv.size(); i += 2) {
            ASSERT_EQ(call.argv[i], "-c");
            const auto read = as_batch_reads(call.argv[i + 1]);
            ASSERT_TRUE(read) << "a lone % in " << call.argv[i + 1];
            const std::string& raw = call.argv[i + 1];
            ASSERT_TRUE(std::none_of(raw.begin(), raw.end(), [](char c) {
                return c != '\t' && (unsigned char)c < 0x20;
            })) << "no byte the batch file would drop";
            const auto words = as_dosbox_splits(*read);
            if (!words.empty() && words[0] == "mount") {
                ASSERT_GE(words.size(), 3u) << *read;
                ASSERT_EQ(words[1].size(), 1u);
                EXPECT_TRUE(words.size() == 3 ||
                            (words.size() == 5 && words[3] == "-t" && words[4] == "floppy"))
                    << *read;
                mounted[words[1][0]] = words[2];
            } else {
                rest.push_back(*read);
            }
        }
        // Every drive meant is mounted from its own directory; one more letter
        // at most, the current directory's.
        for (const auto& [letter, root] : meant) {
            EXPECT_TRUE(mountable_by_hand(root));
            EXPECT_EQ(mounted[letter], root) << letter;
        }
        ASSERT_LE(mounted.size(), meant.size() + 1);
        ASSERT_GE(rest.size(), 3u);
        EXPECT_EQ(rest[rest.size() - 2], line) << "the line arrives as given";
        EXPECT_EQ(rest.back(), "exit");
        const std::string& drive = rest[0];
        ASSERT_EQ(drive.size(), 2u);
        ASSERT_EQ(drive[1], ':');
        std::string at = mounted[drive[0]];
        if (rest.size() == 4) {
            ASSERT_EQ(rest[1].rfind("cd \\", 0), 0u) << rest[1];
            std::string dir = rest[1].substr(3);
            std::replace(dir.begin(), dir.end(), '\\', '/');
            at = (at == "/" ? "" : at) + dir;
        }
        EXPECT_EQ(at, setup.cwd)
            << "the current drive and directory are the host's current directory";
        if (mounted.size() > meant.size()) {
            EXPECT_FALSE(meant.count(drive[0])) << "the extra letter is the current directory's";
        }
    }
    EXPECT_GT(ran, 1000) << "enough rounds ran DOSBox to mean something";
}

}  // namespace

// dosbox_call over arbitrary host paths: whatever the bytes, DOSBox, reading
// the commands as its start-up batch file and its mount command do, mounts
// exactly the directories meant, or nothing runs.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "dos/dosbox_call.h"
#include "dosbox_reading.h"

namespace {

using dos::DosboxSetup;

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
        for (int i = 0; i < depth; ++i) {
            p += '/';
            p += component();
        }
        return p.empty() ? "/" : p;
    }
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  private:
    std::mt19937 rng_;
};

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
        EXPECT_EQ(qxtest::fault_in(setup, line, call), "");
        if (!call.argv.empty()) ++ran;
    }
    EXPECT_GT(ran, 1000) << "enough rounds ran DOSBox to mean something";
}

}  // namespace

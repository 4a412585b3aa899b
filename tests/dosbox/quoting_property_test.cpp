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

// Draws random names and paths from one seeded generator, which every pick advances; adding or
// removing a draw therefore changes all the rounds after it.
class Paths {
  public:
    explicit Paths(unsigned seed) : rng_(seed) {}

    // One directory name of 1 to 12 bytes: about half lower-case letters, three tenths characters
    // that mean something to a shell, a batch file or DOSBox, and two tenths bytes from 0x80 up.
    // No branch yields / or NUL, so the result is a single name.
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
        // A . or .. would lead back to an existing directory instead of naming one, so x is added.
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
    int ran = 0, prompts = 0;
    for (int round = 0; round < 20000; ++round) {
        SCOPED_TRACE(round);
        DosboxSetup setup;
        setup.emulator = "dosbox";
        // The map keeps one root for each letter and hands the drives over in letter order, while
        // taken keeps the order of drawing.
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
            // Depth 0 puts the current directory at the drive's root. A root of / is dropped
            // before the path is added, so that /ab comes out and not //ab.
            setup.cwd = depth ? (d.root == "/" ? "" : d.root) + gen.path(depth) : d.root;
        } else {
            setup.cwd = gen.path(gen.pick(1, 6));
        }
        const std::string line = "GAME " + gen.component();

        const dos::DosboxCall call = dos::dosbox_call(setup, line);
        EXPECT_EQ(qxtest::fault_in(setup, line, call), "");
        if (!call.argv.empty()) ++ran;
        // The DOS prompt, with C: among the drives as it needs, and without a line.
        if (!meant.count('C')) {
            // The drives are rebuilt from the map, not appended to, so C: takes its place in
            // letter order.
            meant['C'] = gen.path(gen.pick(0, 3));
            setup.drives.clear();
            for (const auto& [letter, root] : meant) setup.drives.push_back({letter, root});
        }
        for (const std::string& typed : {line, std::string()}) {
            const dos::DosboxCall prompt = dos::dosbox_prompt_call(setup, typed);
            EXPECT_EQ(qxtest::fault_in_prompt(setup, typed, prompt), "");
            if (!prompt.argv.empty()) ++prompts;
        }
    }
    // A justified refusal is no fault, so without these floors a run made up of refusals could
    // pass.
    EXPECT_GT(ran, 1000) << "enough rounds ran DOSBox to mean something";
    EXPECT_GT(prompts, 2000) << "and enough prompts";
}

// The check itself: a refusal is a fault only where a letter was there to be
// had, and a claim that none is free is checked against the letters.
TEST(DosboxCheck, ARefusalForWantOfALetterIsAFaultOnlyWhenOneIsFree) {
    // The current directory lies outside C:, so the call needs one more letter and all 26 are in
    // use.
    DosboxSetup every_letter_taken;
    every_letter_taken.emulator = "dosbox";
    every_letter_taken.taken = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";  // set, naming no directory
    every_letter_taken.drives = {{'C', "/home/u/drive_c"}};
    every_letter_taken.cwd = "/home/u/games";

    DosboxSetup one_free = every_letter_taken;
    one_free.taken.erase(one_free.taken.find('Q'), 1);

    DosboxSetup at_c_root = every_letter_taken;
    // On C:'s own root the mounted drive already reaches the directory, so no further letter is
    // needed.
    at_c_root.cwd = "/home/u/drive_c";

    dos::DosboxCall no_letter;
    no_letter.refusal = "No drive letter is free for the current directory in DOSBox";
    dos::DosboxCall no_window;
    no_window.refusal = "DOSBox needs a window";

    // The setups are held by reference, so they must outlive the table; the first three calls are
    // made while it is filled.
    const struct {
        const char* name;
        const DosboxSetup& setup;
        const dos::DosboxCall call;
        bool fault;
    } cases[] = {
        {"the call itself, every letter taken", every_letter_taken,
         dos::dosbox_call(every_letter_taken, "GAME"), false},
        {"the call itself, at a drive's root", at_c_root, dos::dosbox_call(at_c_root, "GAME"), false},
        {"the call itself, one letter free", one_free, dos::dosbox_call(one_free, "GAME"), false},
        {"no letter, truly", every_letter_taken, no_letter, false},
        {"no letter, though Q: is free", one_free, no_letter, true},
        {"no letter needed at a drive's root", at_c_root, no_letter, true},
        {"another reason, a letter free", one_free, no_window, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(!qxtest::fault_in(c.setup, "GAME", c.call).empty(), c.fault)
            << qxtest::fault_in(c.setup, "GAME", c.call);
    }
    // The table shows only that the check and the call agree; these two lines pin which setup is
    // refused and which runs.
    EXPECT_TRUE(dos::dosbox_call(every_letter_taken, "GAME").argv.empty());
    EXPECT_FALSE(dos::dosbox_call(at_c_root, "GAME").argv.empty());
}

TEST(DosboxCheck, AnImageIsMountedWithImgmountAndHoldsNoFolderDisk) {
    DosboxSetup setup;
    setup.emulator = "dosbox";
    setup.drives = {{'A', "/d/game.img", true}, {'C', "/home/u/drive_c"}};
    setup.taken = "AC";
    // The current directory is the image itself, marked by cwd_image, so the expected calls go to
    // A: and have no cd.
    setup.cwd = "/d/game.img";
    setup.cwd_image = true;
    // Builds a call by hand, each command behind its own -c, so the check can be given wrong calls
    // as well as right ones.
    auto call_of = [](const std::vector<std::string>& commands) {
        dos::DosboxCall call;
        call.argv = {"dosbox", "-noautoexec"};
        for (const std::string& c : commands) call.argv.insert(call.argv.end(), {"-c", c});
        return call;
    };
    const std::string a = "imgmount A \"/d/game.img\" -t floppy", c = "mount C \"/home/u/drive_c\"";
    // The same drives, but the current directory is the folder the image lies in. That is not the
    // image's content, so going to A: is a fault.
    DosboxSetup folder_disk = setup;
    folder_disk.cwd = "/d";
    folder_disk.cwd_image = false;
    const struct {
        const char* name;
        const DosboxSetup& setup;
        dos::DosboxCall call;
        bool fault;
        // Defaults to false, so only the prompt's row names it and goes to fault_in_prompt.
        bool prompt = false;
    } cases[] = {
        {"the call itself", setup, dos::dosbox_call(setup, "GAME"), false},
        {"the image disk on its drive", setup, call_of({a, c, "A:", "GAME", "exit"}), false},
        {"an image mounted as a folder", setup,
         call_of({"mount A \"/d/game.img\" -t floppy", c, "A:", "GAME", "exit"}), true},
        {"a cd on an image", setup, call_of({a, c, "A:", "cd \\X", "GAME", "exit"}), true},
        {"a folder disk taken for the image's drive", folder_disk,
         call_of({a, c, "A:", "GAME", "exit"}), true},
        {"the prompt's call", setup, dos::dosbox_prompt_call(setup, "GAME"), false, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string fault = k.prompt ? qxtest::fault_in_prompt(k.setup, "GAME", k.call)
                                         : qxtest::fault_in(k.setup, "GAME", k.call);
        EXPECT_EQ(!fault.empty(), k.fault) << fault;
    }
}

}  // namespace

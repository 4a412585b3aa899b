// The DOS prompt's DOSBox call: the loader's drives, C: current unless the
// current directory lies on a drive, and no exit without a command line.
#include <gtest/gtest.h>

#include <algorithm>

#include "dos/dosbox_call.h"

namespace {

using Args = std::vector<std::string>;

// A setup that can run, with taken listing the same letters as drives. It is returned by value, so
// each test changes its own copy.
dos::DosboxSetup two_drives(const std::string& cwd) {
    dos::DosboxSetup setup;
    setup.emulator = "dosbox";
    setup.drives = {{'C', "/home/u/drive_c"}, {'D', "/mnt/games disk"}};
    setup.taken = "CD";
    setup.cwd = cwd;
    return setup;
}

// The -c commands, after the emulator and -noautoexec.
Args commands(const dos::DosboxCall& call) {
    // argv is the emulator, -noautoexec, then pairs of -c and a command, so the commands sit at 3,
    // 5, 7 and so on. An empty argv gives an empty list.
    Args out;
    for (std::size_t i = 3; i < call.argv.size(); i += 2) out.push_back(call.argv[i]);
    return out;
}

const std::string kMountC = "mount C \"/home/u/drive_c\"";
const std::string kMountD = "mount D \"/mnt/games disk\"";

TEST(DosPrompt, TheDrivesAreMountedAndThePromptIsOnCOrWhereTheDirectoryIs) {
    // The line's % is doubled because DOSBox reads the command as batch text: 50% goes in as 50%%.
    // A current directory below a mounted root becomes a drive change and a cd, so /mnt/games
    // disk/A/B gives D: and cd \A\B; Long Name has a blank and no such form, so the prompt starts
    // at C: instead.
    const struct {
        const char* what;
        std::string cwd;
        std::string line;
        Args expected;
    } cases[] = {
        {"outside every drive, a line", "/home/u", "D:\\PROBE 50%",
         {kMountC, kMountD, "C:", "D:\\PROBE 50%%", "exit"}},
        {"outside every drive, no line: the prompt stays", "/home/u", "", {kMountC, kMountD, "C:"}},
        {"in an installed game's directory", "/home/u/drive_c/QUARRX", "QUARRX",
         {kMountC, kMountD, "C:", "cd \\QUARRX", "QUARRX", "exit"}},
        {"inside D:", "/mnt/games disk/A/B", "", {kMountC, kMountD, "D:", "cd \\A\\B"}},
        {"a directory DOSBox has no name for", "/home/u/drive_c/Long Name", "",
         {kMountC, kMountD, "C:"}},
        {"the current directory unknown", "", "DIR", {kMountC, kMountD, "C:", "DIR", "exit"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const dos::DosboxCall call = dos::dosbox_prompt_call(two_drives(c.cwd), c.line);
        ASSERT_EQ(call.refusal, "");
        // Stops here if argv is too short, since the next line takes begin() + 2.
        ASSERT_GE(call.argv.size(), 2u);
        EXPECT_EQ(Args(call.argv.begin(), call.argv.begin() + 2), (Args{"dosbox", "-noautoexec"}));
        EXPECT_EQ(commands(call), c.expected);
    }
}

TEST(DosPrompt, MountsWhatTheLoadersRunMounts) {
    for (const std::string cwd : {"/home/u/drive_c/QUARRX", "/mnt/games disk"}) {
        SCOPED_TRACE(cwd);
        dos::DosboxSetup setup = two_drives(cwd);
        // A: and B: go in front of C: and D:, so that the mounts come out in letter order and the
        // floppies are commands 0 and 1 below.
        setup.drives.insert(setup.drives.begin(), {'A', "/media/floppy"});
        setup.drives.insert(setup.drives.begin() + 1, {'B', "/home/u/.local/share/quarrix/images/1f.img", true});
        setup.taken = "ABCD";
        const Args loader = commands(dos::dosbox_call(setup, "QUARRX"));
        const Args prompt = commands(dos::dosbox_prompt_call(setup, "QUARRX"));
        // Inside a drive, the two are one call.
        EXPECT_EQ(prompt, loader);
        ASSERT_FALSE(loader.empty());
        EXPECT_EQ(loader[0], "mount A \"/media/floppy\" -t floppy");
        EXPECT_EQ(loader[1], "imgmount B \"/home/u/.local/share/quarrix/images/1f.img\" -t floppy");
    }
}

TEST(DosPrompt, WhatCannotRunIsRefusedInOneLine) {
    // Each setup starts from one that runs and changes a single thing, so the refusal can come
    // only from that.
    dos::DosboxSetup no_c = two_drives("/home/u");
    no_c.drives.erase(no_c.drives.begin());
    dos::DosboxSetup no_window = two_drives("/home/u");
    no_window.can_show = false;
    dos::DosboxSetup bad_path = two_drives("/home/u");
    bad_path.drives[1].root = "/mnt/say \"cheese\"";
    dos::DosboxSetup many = two_drives("/home/u");
    // E to M are nine letters, which with C: and D: makes eleven drives to mount.
    for (char letter = 'E'; letter <= 'M'; ++letter) many.drives.push_back({letter, "/x"});
    const struct {
        const char* what;
        dos::DosboxSetup setup;
        std::string line;
        std::string refusal;
    } cases[] = {
        {"no C:", no_c, "", "C: is not there for DOSBox: set QX_DRIVE_C to a directory, or HOME"},
        {"no window", no_window, "",
         "DOSBox needs a window: set DISPLAY, or SDL_VIDEODRIVER for another video driver"},
        {"a control character", two_drives("/home/u"), "DIR\x1b",
         "DOSBox cannot take a command line holding a control character"},
        {"a path it cannot quote", bad_path, "", "Cannot mount D: in DOSBox: its path has a quote (\")"},
        {"more than DOSBox keeps", many, "",
         "Too many drives for DOSBox to mount: set fewer QX_DRIVE_ variables"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const dos::DosboxCall call = dos::dosbox_prompt_call(c.setup, c.line);
        // A refused call carries no command at all, so a caller can tell by an empty argv that
        // there is nothing to start.
        EXPECT_TRUE(call.argv.empty());
        EXPECT_EQ(call.refusal, c.refusal);
    }
}

}  // namespace

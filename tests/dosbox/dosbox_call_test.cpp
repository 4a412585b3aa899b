// The argument vector DOSBox gets, through the interpreter, with a stand-in
// for DOSBox that writes its arguments to its output (so into the log).
#include <sys/wait.h>

#include "console/console.h"
#include "dos/dosbox.h"
#include "dos/drives.h"
#include "dos/working_copy.h"
#include "dos/interpreter.h"
#include "dosbox_sandbox.h"
#include "support/floppy_image.h"

namespace {

namespace fs = qxtest::fs;
using Args = std::vector<std::string>;

// Fixture for checks on what DOSBox would be started with. SetUp puts a shell script in place of
// DOSBox through QX_DOSBOX, a test runs a DOS program line, and arguments() reads the script's
// NUL-ended arguments back out of the log. The expected side is built with commands() and mount(),
// and screen text is compared through said() and lines().
class DosboxArguments : public qxtest::DosboxSandbox {
  protected:
    // The base class's SetUp has to run first, since root, under which the script is written, is
    // used right after it.
    void SetUp() override {
        DosboxSandbox::SetUp();
        fake = root / "fake-dosbox";
        // FAKE_STATUS: its exit status, "kill" to die by a signal, "interrupt"
        // by Ctrl+C's, "reason" to stop as DOSBox does when it cannot start,
        // or "mount" to go on as it does when it cannot mount an image
        // (status 0 and a log line, both).
        qxtest::write_file(fake, R"sh(#!/bin/sh
printf '%s\0' "$@"
echo "DOSBox talks (video: $SDL_VIDEODRIVER)" >&2
[ "$FAKE_STATUS" = kill ] && kill -9 $$
[ "$FAKE_STATUS" = interrupt ] && kill -INT $$
[ "$FAKE_STATUS" = reason ] && echo "Exit to error: Can't init SDL No available video device" && exit 0
[ "$FAKE_STATUS" = mount ] && echo "Loaded image has no valid magicnumbers at the end!" && exit 0
exit ${FAKE_STATUS:-0}
)sh");
        // A newly written file has no execute permission, and without it the script could not be
        // started as a program.
        fs::permissions(fake, fs::perms::owner_all);
        save_env("QX_DOSBOX", fake.c_str());
        // With FAKE_STATUS unset the script ends with status 0, so a value inherited from the
        // caller's environment cannot turn a plain run into a failing one.
        save_env("FAKE_STATUS", nullptr);
    }

    // Puts a DOS program at QUARRX\QUARRX.EXE of host directory dir.
    static void place_game(const fs::path& dir) {
        fs::create_directories(dir / "QUARRX");
        qxtest::write_file(dir / "QUARRX" / "QUARRX.EXE", qxtest::MZ_STUB);
    }

    // The arguments the stand-in got, after -noautoexec; empty when it did
    // not run.
    Args arguments() {
        if (!fs::exists(log())) return {};
        std::string text = qxtest::read_file(log());
        Args args;
        std::size_t at = 0;
        // The script ends each argument with a NUL, so blanks, quotes and line breaks inside one
        // survive. For a log that starts "-noautoexec\0-c\0", the first NUL is at 11, the next
        // word starts at 12, and the loop stops once no NUL is left.
        for (std::size_t nul; (nul = text.find('\0', at)) != std::string::npos; at = nul + 1)
            args.push_back(text.substr(at, nul - at));
        // What follows the last NUL is the line the script wrote to standard error, so this also
        // shows that both output streams reach the log. The match is exact and names the dummy
        // driver, so a test that changes SDL_VIDEODRIVER has to search the log itself.
        EXPECT_EQ(text.substr(at), "DOSBox talks (video: dummy)\n") << "its output goes to the log";
        EXPECT_FALSE(args.empty());
        if (!args.empty()) {
            // Checked here once and then taken off, so that the expected lists in the tests hold
            // nothing but -c pairs.
            EXPECT_EQ(args.front(), "-noautoexec");
            args.erase(args.begin());
        }
        return args;
    }

    // -c before each command.
    static Args commands(const Args& list) {
        // For example {"A:", "exit"} becomes {"-c", "A:", "-c", "exit"}, two arguments for each
        // command.
        Args out;
        for (const std::string& c : list) out.insert(out.end(), {"-c", c});
        return out;
    }

    // The path goes in as it is, with no % doubled, so a case whose path has a % must spell out
    // its expected command by hand.
    std::string mount(char letter, const fs::path& dir) const {
        std::string m = std::string("mount ") + letter + " \"" + dir.string() + "\"";
        return letter == 'A' || letter == 'B' ? m + " -t floppy" : m;
    }

    // Rows 1 to n as they stand, and what lines of text give, each filling
    // its rows (a long one wraps at the 80th column).
    static std::string said(int n) {
        // The rows are joined with nothing between them, so a message that wraps can be compared
        // without knowing where it breaks.
        std::string out;
        for (int y = 1; y <= n; ++y) out += row_bytes(y);
        return out;
    }
    static std::string lines(const Args& texts) {
        std::string out;
        // Pads each text to a multiple of 80: 81 characters get 79 blanks and fill two rows, 80
        // get none, and an empty text takes no row at all.
        for (const std::string& t : texts) out += t + std::string(79 - (t.size() + 79) % 80, ' ');
        // Fills up to four rows, to be compared with said(4). The texts may take at most 320
        // characters together, because the subtraction is unsigned and would wrap to a huge count
        // beyond that.
        return out + std::string(4 * 80 - out.size(), ' ');
    }

    fs::path fake;
};

TEST_F(DosboxArguments, DrivesMountAtTheirLettersAndTheCurrentDirectoryIsTheCurrentDrive) {
    const fs::path deep = drive_c / "GAMES" / "QUARRX";
    // The blank and the length both keep this from being a DOS 8.3 name, so no cd command could
    // reach it from C:.
    const fs::path longname = drive_c / "Long Directory";
    const fs::path accented = drive_c / u8"caf\u00e9";
    const fs::path drive_a = root / "floppy";
    const fs::path odd_d = root / u8"my dr\u00efve \u00e9";  // blanks and non-ASCII bytes
    const fs::path percent = root / "100%";
    const fs::path drive_z = root / "last";
    for (const fs::path& dir : {deep, longname, accented, drive_a, odd_d, percent, drive_z})
        fs::create_directories(dir);
    // These are the directories the cases run from. The command line names the game relative to
    // the current directory, so it has to exist in each of them, but not in folders that are only
    // mounted.
    for (const fs::path& dir : {disk, drive_c, deep, longname, accented, drive_z}) place_game(dir);
    struct Case {
        const char* what;
        fs::path cwd;
        // Variables set for this case alone; the loop puts them back after the run.
        std::vector<std::pair<const char*, fs::path>> env;
        const char* line;
        Args expected;
    };
    const char* game = "QUARRX\\QUARRX.EXE";
    // Each expected list has the mounts in order of letter, the current drive, a cd only when the
    // directory is below that drive's root, then the line and exit. Where QX_DRIVE_A names
    // something else, A:, C: and D: are taken and the disk goes to E:. It goes there too when
    // QX_DRIVE_A names no directory, although A: is then not mounted. In the % case both the path
    // and the line change: 100% becomes 100%% and 5% becomes 5%%.
    const Case cases[] = {
        {"outside every drive: the disk is A:",
         disk,
         {},
         game,
         commands(
             {mount('A', disk), mount('C', drive_c), mount('D', drive_d), "A:", game, "exit"})},
        {"the root of C:",
         drive_c,
         {},
         game,
         commands({mount('C', drive_c), mount('D', drive_d), "C:", game, "exit"})},
        {"deep inside C:",
         deep,
         {},
         game,
         commands(
             {mount('C', drive_c), mount('D', drive_d), "C:", "cd \\GAMES\\QUARRX", game, "exit"})},
        {"a directory with no short DOS name is a drive of its own",
         longname,
         {},
         game,
         commands(
             {mount('A', longname), mount('C', drive_c), mount('D', drive_d), "A:", game, "exit"})},
        {"nor one with bytes beyond ASCII", accented, {}, game,
         commands({mount('A', accented), mount('C', drive_c), mount('D', drive_d), "A:", game,
                   "exit"})},
        {"QX_DRIVE_A elsewhere: the disk takes the first free letter after C:",
         disk,
         {{"QX_DRIVE_A", drive_a}},
         game,
         commands({mount('A', drive_a), mount('C', drive_c), mount('D', drive_d), mount('E', disk),
                   "E:", game, "exit"})},
        {"QX_DRIVE_A naming no directory still takes A:",
         disk,
         {{"QX_DRIVE_A", root / "gone"}},
         game,
         commands(
             {mount('C', drive_c), mount('D', drive_d), mount('E', disk), "E:", game, "exit"})},
        {"blanks and non-ASCII bytes in a drive's path",
         disk,
         {{"QX_DRIVE_D", odd_d}},
         game,
         commands({mount('A', disk), mount('C', drive_c), mount('D', odd_d), "A:", game, "exit"})},
        {"% is doubled for DOSBox's batch file",
         disk,
         {{"QX_DRIVE_D", percent}},
         "QUARRX\\QUARRX.EXE 5% /x",
         commands({mount('A', disk), mount('C', drive_c), "mount D \"" + root.string() + "/100%%\"",
                   "A:", "QUARRX\\QUARRX.EXE 5%% /x", "exit"})},
        {"a relative drive path is made absolute",
         disk,
         {{"QX_DRIVE_D", "../floppy"}},
         game,
         commands(
             {mount('A', disk), mount('C', drive_c), mount('D', drive_a), "A:", game, "exit"})},
        {"Z:, the last letter, mounts too and holds the current directory",
         drive_z,
         {{"QX_DRIVE_Z", drive_z}},
         game,
         commands({mount('C', drive_c), mount('D', drive_d), mount('Z', drive_z), "Z:", game, "exit"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, value] : c.env) save_env(name, value.c_str());
        fs::current_path(c.cwd);
        fs::create_directories(log().parent_path());
        // Old text left in front of the new output would become part of the first argument, and
        // the -noautoexec check in arguments() would fail. So each round also shows that a run
        // starts its log afresh.
        qxtest::write_file(log(), "an earlier run's log, longer than this one's\n");
        // Cleared before the run, so that text found on row 1 afterwards can only come from this
        // round.
        con::CLRSCR();
        EXPECT_EQ(dos::run_builtin_command(c.line), 0);
        EXPECT_EQ(arguments(), c.expected);
        EXPECT_EQ(row(1), "") << "nothing said";
        // Covers the three variables the cases set; a case that uses another one must have it
        // reset here as well. D: goes back to drive_d, since the other cases expect it mounted
        // there.
        save_env("QX_DRIVE_A", nullptr);
        save_env("QX_DRIVE_D", drive_d.c_str());
        save_env("QX_DRIVE_Z", nullptr);
    }
}

// An image drive is mounted from its working copy, with imgmount, and the
// disk that is an image is its own drive.
TEST_F(DosboxArguments, ImagesMountFromTheirWorkingCopies) {
    if (const std::string why = qxtest::cannot_make_images(); !why.empty()) GTEST_SKIP() << why;
    save_env("XDG_DATA_HOME", (root / "data").c_str());
    const fs::path game_image = root / "game.img", other_image = root / "other.img";
    ASSERT_EQ(qxtest::make_image(game_image, {{"QUARRX/QUARRX.EXE", qxtest::MZ_STUB}}, root), "");
    ASSERT_EQ(qxtest::make_image(other_image, {{"SAVES.DAT", "saves"}}, root), "");
    // The expected name is made with dos::content_hash itself, so the test checks which file is
    // mounted and not how the hash is worked out.
    const auto copy = [&](const fs::path& image) {
        return root / "data/quarrix/images" / (dos::content_hash(image.string()) + ".img");
    };
    // Here -t floppy is given at any letter, even E:, while mount() adds it for A: and B: only.
    const auto imgmount = [&](char letter, const fs::path& image) {
        return std::string("imgmount ") + letter + " \"" + copy(image).string() + "\" -t floppy";
    };
    // Needed for the case where the disk is a folder; in the others the game is inside game.img.
    place_game(disk);
    const char* game = "QUARRX\\QUARRX.EXE";
    struct Case {
        const char* what;
        std::string disk_image;
        std::vector<std::pair<const char*, fs::path>> env;
        Args expected;
    };
    // When the disk's image is also the one QX_DRIVE_A names, it is mounted once and A: serves for
    // both. With other_image at A:, the disk's image gets a letter of its own, E:, because C: and
    // D: are in use.
    const Case cases[] = {
        {"the disk an image: A:", game_image.string(), {},
         commands({imgmount('A', game_image), mount('C', drive_c), mount('D', drive_d), "A:", game, "exit"})},
        {"a letter naming an image, the disk a folder", "", {{"QX_DRIVE_B", other_image}},
         commands({mount('A', disk), imgmount('B', other_image), mount('C', drive_c), mount('D', drive_d), "A:",
                   game, "exit"})},
        {"the disk is the image a letter names", game_image.string(), {{"QX_DRIVE_A", game_image}},
         commands({imgmount('A', game_image), mount('C', drive_c), mount('D', drive_d), "A:", game, "exit"})},
        {"A: another image: the disk takes the first free letter after C:", game_image.string(),
         {{"QX_DRIVE_A", other_image}},
         commands({imgmount('A', other_image), mount('C', drive_c), mount('D', drive_d), imgmount('E', game_image),
                   "E:", game, "exit"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, value] : c.env) save_env(name, value.c_str());
        // The disk image is not an environment variable, so save_env cannot put it back; it is set
        // anew in each round.
        dos::use_disk_image(c.disk_image);
        fs::current_path(disk);
        // Without this, a round in which nothing ran would be judged by the arguments of the round
        // before.
        fs::remove(log());
        con::CLRSCR();
        EXPECT_EQ(dos::run_builtin_command(game), 0);
        EXPECT_EQ(arguments(), c.expected);
        EXPECT_EQ(row(1), "") << "nothing said";
        save_env("QX_DRIVE_A", nullptr);
        save_env("QX_DRIVE_B", nullptr);
    }

    // No working copy, no DOSBox: one line, and a key.
    save_env("XDG_DATA_HOME", (root / "home").c_str());
    // A plain file where a directory is needed makes every path below it fail with "Not a
    // directory", the reason expected at the end of the message.
    qxtest::write_file(root / "home" / "quarrix", "a file where the folder would go");
    dos::use_disk_image(game_image.string());
    fs::remove(log());
    con::CLRSCR();
    keys({0x1C0D});
    EXPECT_EQ(dos::run_builtin_command(game), -1);
    // The message holds a temporary path of unknown length and may wrap, hence whole rows are
    // compared and not row(1).
    EXPECT_EQ(said(4), lines({"Cannot make DOSBox a working copy of " + game_image.string() + ": Not a directory",
                              "Press any key to continue . . ."}));
    EXPECT_FALSE(fs::exists(log())) << "nothing ran";
    dos::use_disk_image("");
}

TEST_F(DosboxArguments, TheLogGoesUnderXdgStateHomeWhenItIsSet) {
    place_game(disk);
    save_env("XDG_STATE_HOME", (root / "state").c_str());
    EXPECT_EQ(dos::run_builtin_command("QUARRX\\QUARRX.EXE"), 0);
    EXPECT_NE(qxtest::read_file(root / "state/quarrix/dosbox.log").find("DOSBox talks"),
              std::string::npos);
    // log() still names the usual place, so its absence shows that the log was moved and not
    // written twice.
    EXPECT_FALSE(fs::exists(log()));
}

TEST_F(DosboxArguments, UnquotablePathsAreRefusedAndNothingRuns) {
    const fs::path quote = root / "say \"hi\"";
    const fs::path newline = root / "two\nlines";
    // Grows by 41 bytes a step, a slash and a 40-character name, until it is past the limit. From
    // a root of 20 bytes it reaches 225, still within 238, and then 266. Short names keep each one
    // within what the file system takes, so only the whole path is too long.
    std::string deep = root.string();
    while (deep.size() <= dos::DOSBOX_LONGEST_ROOT) deep += "/" + std::string(40, 'x');
    const fs::path deep_cwd = deep;
    for (const fs::path& dir : {quote, newline, deep_cwd}) {
        fs::create_directories(dir);
        // With the game present in each directory, the path is the only thing wrong with the call.
        place_game(dir);
    }
    place_game(disk);
    struct Case {
        const char* what;
        fs::path cwd;
        const char* var;
        fs::path value;
        std::string message;
    };
    const Case cases[] = {
        {"a quote in a drive's path", disk, "QX_DRIVE_D", quote,
         "Cannot mount D: in DOSBox: its path has a quote (\")"},
        {"a control character in a drive's path", disk, "QX_DRIVE_F", newline,
         "Cannot mount F: in DOSBox: its path has a control character"},
        {"a quote in the current directory's path", quote, "QX_DRIVE_Q", "",
         "Cannot mount the current directory in DOSBox: its path has a quote (\")"},
        {"a path too long for DOSBox", deep_cwd, "QX_DRIVE_Q", "",
         "Cannot mount the current directory in DOSBox: its path is over 238 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // When value is empty no variable is set, and the path at fault is the current directory's
        // own.
        if (!c.value.empty()) save_env(c.var, c.value.c_str());
        fs::current_path(c.cwd);
        con::CLRSCR();
        keys({0x1C0D});
        EXPECT_EQ(dos::run_builtin_command("QUARRX\\QUARRX.EXE"), -1);
        EXPECT_EQ(row(1), c.message);
        EXPECT_EQ(row(2), "Press any key to continue . . .");
        EXPECT_EQ(con::KBHIT(), 0) << "the key was taken";
        EXPECT_FALSE(fs::exists(log())) << "nothing ran";
        // The order matters: var may be QX_DRIVE_D itself, and clearing it after D: was put back
        // would leave later rounds without that drive.
        save_env(c.var, nullptr);
        save_env("QX_DRIVE_D", drive_d.c_str());
    }
}

// With no window system SDL would draw text art into the log, and DOSBox
// would wait unseen; a video driver chosen for SDL is the user's way out.
TEST_F(DosboxArguments, WithoutAWindowSystemDosboxIsNotStartedBlind) {
    place_game(disk);
    save_env("DISPLAY", nullptr);
    save_env("WAYLAND_DISPLAY", "");
    save_env("SDL_VIDEODRIVER", nullptr);
    // SDL's text-art drivers would draw into the log just the same.
    for (const char* driver : {static_cast<const char*>(nullptr), "caca", "aalib"}) {
        // The first round has a null driver, which stands for an unset variable and cannot be used
        // as the trace text.
        SCOPED_TRACE(driver ? driver : "no driver");
        save_env("SDL_VIDEODRIVER", driver);
        con::CLRSCR();
        keys({0x1C0D});
        EXPECT_EQ(dos::run_builtin_command("QUARRX\\QUARRX.EXE"), -1);
        EXPECT_EQ(row(1),
                  "DOSBox needs a window: set DISPLAY, or SDL_VIDEODRIVER for another video driver");
        EXPECT_EQ(con::KBHIT(), 0) << "the key was taken";
        EXPECT_FALSE(fs::exists(log()));
    }
    // The loop leaves the last text-art driver set, and with it the runs below would be refused
    // too.
    save_env("SDL_VIDEODRIVER", nullptr);
    // Told the window system's driver, SDL cannot fall back to text art when
    // the window system is out of reach.
    const std::pair<const char*, const char*> ways[] = {
        {"DISPLAY", "(video: x11)"}, {"WAYLAND_DISPLAY", "(video: wayland)"},
        {"SDL_VIDEODRIVER", "(video: :99)"}};
    // One variable is set at a time, each to the same ":99". A display variable makes the script
    // see the driver for that window system, whereas a value in SDL_VIDEODRIVER arrives unchanged.
    // The log is searched directly because arguments() accepts the dummy driver only.
    for (const auto& [var, video] : ways) {
        SCOPED_TRACE(var);
        save_env(var, ":99");
        // The log of the way before must go, or its text could be found in place of this run's.
        fs::remove(log());
        EXPECT_EQ(dos::run_builtin_command("QUARRX\\QUARRX.EXE"), 0);
        EXPECT_NE(qxtest::read_file(log()).find(video), std::string::npos);
        save_env(var, nullptr);
    }
}

TEST_F(DosboxArguments, TooManyDrivesForDosboxAreRefused) {
    place_game(disk);
    // Six more drives join the disk at A:, C: and D:. Nine mounts, the drive command, the line and
    // exit make twelve commands, one more than DOSBox keeps.
    for (char letter = 'E'; letter <= 'J'; ++letter) {
        const fs::path dir = root / std::string(1, letter);
        fs::create_directories(dir);
        save_env((std::string("QX_DRIVE_") + letter).c_str(), dir.c_str());
    }
    // A single key is enough, as only the first call is refused; the second one runs and waits for
    // none.
    keys({0x1C0D});
    EXPECT_EQ(dos::run_builtin_command("QUARRX\\QUARRX.EXE"), -1);
    EXPECT_EQ(row(1), "Too many drives for DOSBox to mount: set fewer QX_DRIVE_ variables");
    EXPECT_FALSE(fs::exists(log()));
    save_env("QX_DRIVE_J", nullptr);  // eight mounts, the drive, the line and exit make eleven
    EXPECT_EQ(dos::run_builtin_command("QUARRX\\QUARRX.EXE"), 0);
    // The call that just fits uses the limit in full, and each command counts twice, once for its
    // -c.
    EXPECT_EQ(arguments().size(), 2 * dos::DOSBOX_MOST_COMMANDS);
}

TEST_F(DosboxArguments, WhenDosboxFailsTheLineSaysWhatToDoAndAKeyIsAwaited) {
    place_game(disk);
    const std::string log_path = log().string();
    struct Case {
        const char* what;
        std::string dosbox;
        const char* status;
        std::string message;
    };
    // Status 0 is not proof of success: in the last two cases the script exits with 0, and the
    // failure is known only from the line it printed to the log. That line is reworded on the way,
    // with "Exit to error: " giving way to "DOSBox stopped: " in one and the closing "!" dropped
    // in the other.
    const Case cases[] = {
        {"not installed", (root / "no-such-dosbox").string(), "0",
         "DOS programs run in DOSBox, but \"" + (root / "no-such-dosbox").string() +
             "\" cannot be started: install the dosbox package or set QX_DOSBOX"},
        {"an exit status", fake.string(), "3", "DOSBox failed with exit status 3: see " + log_path},
        {"a signal", fake.string(), "kill",
         "DOSBox was ended by signal 9 (Killed): see " + log_path},
        {"its own reason, with status 0", fake.string(), "reason",
         "DOSBox stopped: Can't init SDL No available video device: see " + log_path},
        {"an image it cannot mount, with status 0", fake.string(), "mount",
         "DOSBox could not mount a floppy image: Loaded image has no valid magicnumbers at the end: see " +
             log_path},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        save_env("QX_DOSBOX", c.dosbox.c_str());
        save_env("FAKE_STATUS", c.status);
        con::CLRSCR();
        // A different key code from the one in the other tests, so the wait is shown to accept
        // more than that one key.
        keys({0x1E61});
        EXPECT_EQ(dos::run_builtin_command("QUARRX\\QUARRX.EXE"), -1);
        EXPECT_EQ(said(4), lines({c.message, "Press any key to continue . . ."}));
        EXPECT_EQ(con::KBHIT(), 0) << "the key was taken";
    }
}

// The script dies by a signal here as in the "kill" case above, but by SIGINT, and the result is 0
// where that case gives -1.
TEST_F(DosboxArguments, DosboxEndedByTheUsersInterruptIsNoFailure) {
    place_game(disk);
    save_env("FAKE_STATUS", "interrupt");
    // No message and no key awaited (the script has none): the menu comes back.
    con::CLRSCR();
    EXPECT_EQ(dos::run_builtin_command("QUARRX\\QUARRX.EXE"), 0);
    // With no texts, lines() gives 320 blanks, so all four rows must be empty and not just the
    // first.
    EXPECT_EQ(said(4), lines({}));
}

}  // namespace

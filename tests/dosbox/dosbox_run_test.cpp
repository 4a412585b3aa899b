// The real DOSBox, without a window or sound (SDL's dummy drivers): a DOS
// program from the tests' own source runs through the loader's first entry.
#include <unistd.h>

#include "console/console.h"
#include "console/interpreter.h"
#include "dos/drives.h"
#include "dos/interpreter.h"
#include "dos/working_copy.h"
#include "loader/menu.h"
#include "real_dosbox.h"
#include "support/floppy_image.h"

namespace {

namespace fs = qxtest::fs;
using qxtest::RealDosbox;

TEST_F(RealDosbox, TheFirstEntryRunsTheProgramAndTheMenuComesBackAfresh) {
    qxtest::write_file(disk / "GO", "");
    keys({0x5000, 0x5000, 0x4800, 0x4800, 0x1C0D});  // entry 1 chosen after moving about
    EXPECT_THROW(qx::MAIN(), con::KeysExhausted);
    EXPECT_EQ(qxtest::read_file(disk / "CURRENT.TXT"), "") << "no command tail";
    EXPECT_EQ(qxtest::read_file(drive_c / "ONC.TXT"), "on C");
    EXPECT_EQ(backend.commands(), std::vector<std::string>{"QUARRX\\QUARRX.EXE"});
    // Afresh: the title screen, entry 1 highlighted, nothing of DOSBox's.
    EXPECT_EQ(row_bytes(2, 33, 15), "-=[ Quarrix ]=-");
    EXPECT_EQ(row_bytes(11, 29, 23), "Run Quarrix from floppy");
    EXPECT_EQ(attr_at(35, 11), 0x7Cu);
    EXPECT_EQ(attr_at(35, 12), 0x4Fu);
    const std::string log = qxtest::read_file(this->log());
    EXPECT_NE(log.find("DOSBox version"), std::string::npos) << "DOSBox's own lines are in its log";
    EXPECT_TRUE(fs::exists(home / ".dosbox"))
        << "DOSBox made its default configuration in the throwaway HOME";
}

TEST_F(RealDosbox, InsideCTheProgramRunsInItsDirectoryWithItsArguments) {
    // The user's own configuration is read as it is, its autoexec skipped.
    const fs::path config = home / ".dosbox" / "dosbox-0.74-3.conf";
    const std::string settings = "[dos]\nems=false\n[autoexec]\nmount C /\n";
    fs::create_directories(config.parent_path());
    qxtest::write_file(config, settings);
    const fs::path games = drive_c / "games";
    enter_with_probe(games);
    EXPECT_EQ(dos::run_builtin_command("PROBE 50% \"two words\""), 0);
    EXPECT_EQ(qxtest::read_file(games / "CURRENT.TXT"), " 50% \"two words\"");
    EXPECT_EQ(qxtest::read_file(drive_c / "ONC.TXT"), "on C");
    EXPECT_EQ(row(1), "") << "nothing said";
    EXPECT_NE(qxtest::read_file(log()).find("settings from config file " + config.string()),
              std::string::npos);
    EXPECT_EQ(qxtest::read_file(config), settings);
    EXPECT_EQ(qxtest::names_in(config.parent_path()), std::vector<std::string>{config.filename()});
}

// A directory DOSBox cannot reach by cd on C: is a drive of its own.
TEST_F(RealDosbox, FromADirectoryWithANonAsciiNameTheProgramStillRuns) {
    const fs::path accented = drive_c / u8"caf\u00e9";
    enter_with_probe(accented);
    EXPECT_EQ(dos::run_builtin_command("PROBE"), 0);
    EXPECT_EQ(qxtest::read_file(accented / "CURRENT.TXT"), "");
    EXPECT_EQ(qxtest::read_file(drive_c / "ONC.TXT"), "on C");
}

// The installer's copy needs nothing more: run from where the hint says, it
// starts in DOSBox as the disk's did.
TEST_F(RealDosbox, TheInstalledCopyRunsFromItsDirectory) {
    EXPECT_EQ(dos::run_builtin_command("MD C:\\QUARRX"), 0);
    EXPECT_EQ(dos::run_builtin_command("COPY QUARRX\\QUARRX.EXE C:\\QUARRX"), 0);
    qxtest::write_file(drive_c / "QUARRX" / "GO", "");
    fs::current_path(drive_c / "QUARRX");
    EXPECT_EQ(dos::run_builtin_command("QUARRX"), 0);
    EXPECT_EQ(qxtest::read_file(drive_c / "QUARRX" / "CURRENT.TXT"), "");
    EXPECT_EQ(qxtest::read_file(drive_c / "ONC.TXT"), "on C");
}

// On a floppy image a DOS program writes into DOSBox's working copy, never
// into the user's image (read-only here), and what it wrote is there at the
// next run.
TEST_F(RealDosbox, OnAnImageTheProgramWritesIntoTheWorkingCopyAndFindsItAgain) {
    if (const std::string why = qxtest::cannot_make_images(); !why.empty()) GTEST_SKIP() << why;
    ASSERT_EQ(qxtest::assemble_com(QX_TESTS_DIR "/dosbox/seen.S", (root / "SEEN.COM").string()), "");
    const fs::path image = root / "disk.img";
    ASSERT_EQ(qxtest::make_image(image,
                                 {{"PROBE.COM", qxtest::read_file(disk / "QUARRX" / "QUARRX.EXE")},
                                  {"GO", ""},
                                  {"SEEN.COM", qxtest::read_file(root / "SEEN.COM")}},
                                 root),
              "");
    fs::permissions(image, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = qxtest::read_file(image);
    save_env("XDG_DATA_HOME", (root / "data").c_str());
    dos::use_disk_image(image.string());

    EXPECT_EQ(dos::run_builtin_command("PROBE saved"), 0);
    EXPECT_EQ(row(1), "") << "nothing said";
    EXPECT_EQ(qxtest::read_file(drive_c / "ONC.TXT"), "on C");
    EXPECT_EQ(dos::run_builtin_command("SEEN"), 0);
    EXPECT_EQ(qxtest::read_file(drive_c / "SEEN.TXT"), " saved") << "the first run's file, found again";
    EXPECT_EQ(qxtest::read_file(image), before) << "the user's image is never written";
    EXPECT_EQ(qxtest::names_in(root / "data/quarrix/images"),
              std::vector<std::string>{dos::content_hash(image.string()) + ".img"});
    dos::use_disk_image("");
}

// DOSBox ends with status 0 even when it stops at once; its log says why.
TEST_F(RealDosbox, WhenDosboxCannotStartItsOwnReasonIsSaid) {
    save_env("SDL_VIDEODRIVER", "no-such-driver");
    qxtest::write_file(disk / "GO", "");
    keys({0x1C0D});
    EXPECT_EQ(dos::run_builtin_command("QUARRX\\QUARRX.EXE"), -1);
    EXPECT_EQ((row(1) + row(2)).rfind("DOSBox stopped: Can't init SDL", 0), 0u) << row(1);
    EXPECT_NE((row(1) + row(2)).find(log().string()), std::string::npos) << row(2);
    EXPECT_FALSE(fs::exists(disk / "CURRENT.TXT"));
    EXPECT_EQ(con::KBHIT(), 0) << "the key was taken";
}

TEST_F(RealDosbox, AWindowSystemOutOfReachIsSaidNotRunBlind) {
    save_env("SDL_VIDEODRIVER", nullptr);
    save_env("DISPLAY", ":65001");  // no such display
    qxtest::write_file(disk / "GO", "");
    keys({0x1C0D});
    EXPECT_EQ(dos::run_builtin_command("QUARRX\\QUARRX.EXE"), -1);
    EXPECT_EQ(row(1).rfind("DOSBox stopped: Can't init SDL", 0), 0u) << row(1);
    EXPECT_FALSE(fs::exists(disk / "CURRENT.TXT"));
}

// DOSBox goes on past an image it cannot mount and ends well, having run
// nothing; only its log tells.
TEST_F(RealDosbox, AnImageDosboxCouldNotMountIsSaidOnTheRunningScreen) {
    const fs::path stand_in = root / "dosbox";
    qxtest::write_file(stand_in, "#!/bin/sh\necho 'Loaded image has no valid magicnumbers at the end!'\n");
    fs::permissions(stand_in, fs::perms::owner_all);
    save_env("QX_DOSBOX", stand_in.c_str());
    keys({0x1C0D});
    EXPECT_THROW(qx::MAIN(), con::KeysExhausted) << "it waits for a key";
    EXPECT_EQ(row(1), "Running Quarrix");
    EXPECT_EQ(row(2).rfind("DOSBox could not mount a floppy image: Loaded image has no valid", 0), 0u) << row(2);
    EXPECT_NE((row(2) + row(3)).find("see " + log().string()), std::string::npos);
    EXPECT_EQ(row(4), "Press any key to continue . . .");

    keys({0x1C0D, 0x3920});
    EXPECT_THROW(qx::MAIN(), con::KeysExhausted);
    EXPECT_EQ(row_bytes(2, 33, 15), "-=[ Quarrix ]=-") << "the title screen after the key";
}

TEST_F(RealDosbox, AMissingDosboxIsSaidAndAKeyAwaitedBeforeTheTitleScreen) {
    save_env("QX_DOSBOX", (root / "no" / "dosbox").c_str());
    keys({0x1C0D});
    EXPECT_THROW(qx::MAIN(), con::KeysExhausted) << "it waits for a key";
    EXPECT_EQ(row(1), "Running Quarrix");
    EXPECT_EQ(row_bytes(2, 1, 31), "DOS programs run in DOSBox, but");
    EXPECT_NE((row(2) + row(3)).find("install the dosbox package or set QX_DOSBOX"),
              std::string::npos);
    EXPECT_EQ(row(4), "Press any key to continue . . .");

    keys({0x1C0D, 0x3920});
    EXPECT_THROW(qx::MAIN(), con::KeysExhausted);
    EXPECT_EQ(row_bytes(2, 33, 15), "-=[ Quarrix ]=-");
    EXPECT_EQ(attr_at(35, 11), 0x7Cu) << "the menu, afresh";
    EXPECT_EQ(qxtest::names_in(disk), (std::vector<std::string>{"QUARRX", "README.DOC"}));
    EXPECT_TRUE(qxtest::names_in(drive_c).empty());
    EXPECT_FALSE(fs::exists(home / ".dosbox"));
}

}  // namespace

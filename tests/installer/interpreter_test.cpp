/*
 * Hands single DOS command lines to the built-in interpreter and checks its result, the message on
 * the screen and what changed in the host's directories. The copy tests hold it to all or nothing:
 * a target is either complete or as it was, even when the write fails or the process is killed.
 * Some of them change settings of the whole process, such as the file size limit, the disk image
 * or the use of unnamed files, and put them back at their end.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "console/console.h"
#include "dos/drives.h"
#include "dos/interpreter.h"
#include "dos/pending_file.h"
#include "sandbox.h"
#include "support/floppy_image.h"

namespace {

using qxtest::fs::path;
using qxtest::names_in;
using qxtest::read_file;
using qxtest::write_file;

class Interpreter : public qxtest::Sandbox {
protected:
    // Calls the interpreter directly, without the console's command layer. In these tests 0 is
    // success and -1 a refused or failed command.
    int run(const char* line) { return dos::run_builtin_command(line); }
};

TEST_F(Interpreter, MakeDirectory) {
    struct Case {
        const char* line;
        int result;
        const char* message;
    };
    // The order counts: the first case makes the directory that the second one runs into.
    const Case cases[] = {
        {"MD C:\\GAMES", 0, ""},
        {"md c:\\games", -1, "Unable to create directory"},  // exists, whatever its case
        {"MD C:\\NO\\SUCH", -1, "Unable to create directory"},
        {"MD C:", -1, "Unable to create directory"},
        {"MKDIR D:\\Mixed", 0, ""},
        {"MD E:\\GAMES", -1, dos::INVALID_DRIVE},
        {"MD", -1, "Required parameter missing"},
        {"MD C:\\A C:\\B", -1, "Too many parameters - C:\\B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Clearing the screen puts the next message on row 1, and a silent success leaves that row
        // empty.
        con::CLRSCR();
        EXPECT_EQ(run(c.line), c.result);
        EXPECT_EQ(row(1), c.message);
    }
    // A new directory keeps the case it was typed in. Neither A nor B appears, because surplus
    // parameters are refused before anything is made.
    EXPECT_EQ(names_in(drive_c), std::vector<std::string>{"GAMES"});
    EXPECT_EQ(names_in(drive_d), std::vector<std::string>{"Mixed"});
    EXPECT_FALSE(qxtest::fs::exists(drive_c / "A"));
}

TEST_F(Interpreter, DriveMappedToAMissingDirectoryIsInvalid) {
    // The variable is set, but its directory does not exist. MD must report the drive as it does
    // an unmapped one, not create the missing directory on the way.
    save_env("QX_DRIVE_D", (root / "gone").c_str());
    EXPECT_EQ(run("MD D:\\GAMES"), -1);
    EXPECT_EQ(row(1), dos::INVALID_DRIVE);
    EXPECT_FALSE(qxtest::fs::exists(root / "gone"));
}

TEST_F(Interpreter, MessagesStandAtTheCursor) {
    // Four blanks and "say:" come first, and the message goes on from there. It ends with a line
    // break, so the cursor is at column 1 of row 4.
    con::GOTOXY(5, 3);
    con::CPUTS("say:");
    run("MD C:");
    EXPECT_EQ(row(3), "    say:Unable to create directory");
    EXPECT_EQ(con::WHEREX(), 1);
    EXPECT_EQ(con::WHEREY(), 4);
}

TEST_F(Interpreter, CopyPlacesTheFile) {
    qxtest::fs::create_directories(drive_c / "Games");
    struct Case {
        const char* line;
        path made;
        const char* content;
    };
    // The target may be a drive's root, an existing directory in any case, or a new file name.
    // Into a directory the copy goes as QUARRX.EXE, although the line spells it in lower case.
    const Case cases[] = {
        {"COPY README.DOC C:\\", drive_c / "README.DOC", qxtest::README},
        {"COPY quarrx\\quarrx.exe c:\\games", drive_c / "Games" / "QUARRX.EXE", qxtest::GAME},
        {"COPY README.DOC D:\\NOTES.TXT", drive_d / "NOTES.TXT", qxtest::README},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        con::CLRSCR();
        EXPECT_EQ(run(c.line), 0);
        EXPECT_EQ(row(1), "        1 file(s) copied");
        EXPECT_EQ(read_file(c.made), c.content);
    }
    // Programs are run by the host, so a copy that lost the execute bit could no longer be
    // started.
    const auto perms = qxtest::fs::status(drive_c / "Games" / "QUARRX.EXE").permissions();
    EXPECT_NE(perms & qxtest::fs::perms::owner_exec, qxtest::fs::perms::none) << "the program stays runnable";
    EXPECT_EQ(names_in(drive_c / "Games"), std::vector<std::string>{"QUARRX.EXE"}) << "no temporary left";
}

TEST_F(Interpreter, CopyReplacesAnExistingTargetWhateverItsCase) {
    // On a host that tells case apart, README.DOC and readme.doc could stand side by side. The
    // single name left shows that the old file was found and replaced.
    write_file(drive_c / "readme.doc", "old text");
    EXPECT_EQ(run("COPY README.DOC C:\\"), 0);
    EXPECT_EQ(names_in(drive_c), std::vector<std::string>{"readme.doc"});
    EXPECT_EQ(read_file(drive_c / "readme.doc"), qxtest::README);
}

TEST_F(Interpreter, CopyFailuresSayWhyAndLeaveTheTargetAlone) {
    write_file(drive_c / "README.DOC", "old text");
    struct Case {
        const char* line;
        const char* message;
        const char* second_line;
    };
    // Errors in the drive or the parameters give one line; failures of the copy itself add the
    // count of 0. Without a target the copy goes to the current directory, which here is the
    // source's own.
    const Case cases[] = {
        {"COPY MISSING.DOC C:\\", "File not found - MISSING.DOC", "        0 file(s) copied"},
        {"COPY QUARRX C:\\", "File not found - QUARRX", "        0 file(s) copied"},  // a directory
        {"COPY E:\\README.DOC C:\\", dos::INVALID_DRIVE, ""},
        {"COPY README.DOC E:\\", dos::INVALID_DRIVE, ""},
        {"COPY README.DOC C:\\NO\\README.DOC", "Path not found - C:\\NO\\README.DOC", "        0 file(s) copied"},
        {"COPY README.DOC readme.doc", "File cannot be copied onto itself", "        0 file(s) copied"},
        {"COPY README.DOC", "File cannot be copied onto itself", "        0 file(s) copied"},
        {"COPY", "Required parameter missing", ""},
        {"COPY A B C", "Too many parameters - C", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        con::CLRSCR();
        EXPECT_EQ(run(c.line), -1);
        EXPECT_EQ(row(1), c.message);
        EXPECT_EQ(row(2), c.second_line);
    }
    EXPECT_EQ(read_file(drive_c / "README.DOC"), "old text");
    EXPECT_EQ(read_file(disk / "README.DOC"), qxtest::README);
    EXPECT_EQ(names_in(drive_c), std::vector<std::string>{"README.DOC"});
}

TEST_F(Interpreter, CopyThatFailsMidwayKeepsTheOldTarget) {
    // A file size limit makes the write fail after part of the copy is out.
    write_file(disk / "BIG.DAT", std::string(200000, 'x'));
    write_file(drive_c / "BIG.DAT", "old text");
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Only the soft limit is lowered. The hard one stays, since an ordinary process could not
    // raise it again.
    const rlimit small{100000, old.rlim_max};
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that COPY
    // can report.
    auto* old_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int result = run("COPY BIG.DAT C:\\");
    // Put back before the checks, so that output from a failed check is not under the limit.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_EQ(result, -1);
    EXPECT_EQ(row(1).rfind("Unable to write C:\\: ", 0), 0u) << row(1);
    EXPECT_EQ(row(2), "        0 file(s) copied");
    EXPECT_EQ(read_file(drive_c / "BIG.DAT"), "old text");
    EXPECT_EQ(names_in(drive_c), std::vector<std::string>{"BIG.DAT"});
}

// An image is read and copied from, never written.
TEST_F(Interpreter, ImagesAreCopiedFromByteForByteAndNeverWritten) {
    if (const std::string why = qxtest::cannot_make_images(); !why.empty()) GTEST_SKIP() << why;
    // All 256 byte values, and below a text with CR LF and 0x1A, the DOS end-of-file mark: a copy
    // that translated line ends or stopped at the mark would differ.
    std::string every_byte;
    for (int b = 0; b < 256; ++b) every_byte += static_cast<char>(b);
    const std::string text = "Quarrix \x84\xB0\xDB\r\n\x1A";
    const path image = root / "disk.img";
    ASSERT_EQ(qxtest::make_image(image, {{"README.DOC", text}, {"QUARRX/QUARRX.EXE", every_byte}}, root), "");
    const std::string before = read_file(image);
    // The image is reached in two ways: as the disk for names without a drive, and as drive E.
    dos::use_disk_image(image.string());
    save_env("QX_DRIVE_E", image.c_str());
    qxtest::fs::create_directories(drive_c / "Games");

    EXPECT_EQ(run("COPY README.DOC C:\\"), 0);
    EXPECT_EQ(run("COPY quarrx\\quarrx.exe c:\\games"), 0);
    EXPECT_EQ(run("COPY E:\\QUARRX\\QUARRX.EXE D:\\GAME.EXE"), 0);
    EXPECT_EQ(read_file(drive_c / "README.DOC"), text);
    EXPECT_EQ(read_file(drive_c / "Games" / "QUARRX.EXE"), every_byte);
    EXPECT_EQ(read_file(drive_d / "GAME.EXE"), every_byte);
    EXPECT_EQ(names_in(drive_c / "Games"), std::vector<std::string>{"QUARRX.EXE"}) << "no temporary left";

    const std::string only_read = "is a floppy image (" + image.string() + "), which is only read";
    const std::string none = "        0 file(s) copied";
    struct Case {
        const char* line;
        // With the image's path "Access denied" comes to 96 characters, so it fills row 1 and part
        // of row 2, and the count stands on row 3.
        std::string said;  // the rows it wrote, put together
    };
    const Case cases[] = {
        {"COPY MISSING.DOC C:\\", "File not found - MISSING.DOC" + none},
        {"COPY QUARRX C:\\", "File not found - QUARRX" + none},  // a directory
        {"COPY NO\\README.DOC C:\\", "File not found - NO\\README.DOC" + none},
        {"COPY C:\\README.DOC E:\\", "Access denied - drive E: " + only_read + none},
        {"COPY C:\\README.DOC", "Access denied - the disk " + only_read + none},
        {"MD E:\\GAMES", "Unable to create directory - drive E: " + only_read},
        {"MD GAMES", "Unable to create directory - the disk " + only_read},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        con::CLRSCR();
        EXPECT_EQ(run(c.line), -1);
        EXPECT_EQ(row(1) + row(2) + row(3), c.said);
    }
    EXPECT_EQ(read_file(image), before);
    dos::use_disk_image("");
}

// True once process pid has a file in dir open with bytes written to it.
bool writing_into(pid_t pid, const path& dir) {
    // Each entry in fd is a link to an open file. For an unnamed file Linux still shows the
    // directory it was made in, so the check on the parent serves both kinds of copy.
    const path fds = path("/proc") / std::to_string(pid) / "fd";
    std::error_code ec;
    for (const auto& e : qxtest::fs::directory_iterator(fds, ec)) {
        const path file = qxtest::fs::read_symlink(e.path(), ec);
        // A descriptor can be closed between the listing and the reading of its link; such an
        // entry is passed over.
        if (ec || file.parent_path() != dir) continue;
        const std::string info = read_file(path("/proc") / std::to_string(pid) / "fdinfo" / e.path().filename());
        // The line reads "pos:", a tab and the file offset. The number starts behind the four
        // characters, and stoll skips the tab.
        if (info.rfind("pos:", 0) == 0 && std::stoll(info.substr(4)) > 0) return true;
    }
    return false;
}

// A copy killed half-way, as by SIGKILL or the power going. Unnamed, nothing of
// it is left; named, its part stays only until the next copy into the folder.
TEST_F(Interpreter, CopyKilledHalfWayLeavesNoPartBehind) {
    write_file(disk / "BIG.DAT", "");
    // 1 << 30 bytes are 1 GiB, enough to keep the child copying while the parent looks on.
    qxtest::fs::resize_file(disk / "BIG.DAT", std::uintmax_t{1} << 30);  // sparse: quick to read
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed" : "named");
        // Set before the fork, so that the child inherits it.
        dos::unnamed_files_allowed = unnamed;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // _exit leaves the child at once, without running the exit handlers it shares with the
        // test program.
        if (child == 0) _exit(run("COPY BIG.DAT C:\\") == 0 ? 0 : 1);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        bool half_way = false;
        // Ends when the copy is caught writing, when 30 seconds are over, or when the child has
        // ended: waitpid with WNOHANG gives 0 only while it still runs.
        while (!(half_way = writing_into(child, drive_c)) && std::chrono::steady_clock::now() < deadline &&
               waitpid(child, nullptr, WNOHANG) == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // SIGKILL cannot be caught, so the child gets no chance to tidy up. The wait after it
        // makes sure that its files are closed before the directory is read.
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        EXPECT_TRUE(half_way) << "the copy was not caught writing";

        const auto left = names_in(drive_c);
        EXPECT_FALSE(qxtest::fs::exists(drive_c / "BIG.DAT"));
        if (unnamed) {
            // The streamed part is evaluated only if the check fails, so front() is not called on
            // an empty list.
            EXPECT_TRUE(left.empty()) << left.front();
        } else {
            ASSERT_EQ(left.size(), 1u);
            EXPECT_EQ(left[0].rfind(".qx-copy-", 0), 0u) << left[0];
        }
        // This copy has to clear away the named remainder too, as README.DOC is then the only
        // name. It is removed below so that the next pass starts empty.
        EXPECT_EQ(run("COPY README.DOC C:\\"), 0);
        EXPECT_EQ(names_in(drive_c), std::vector<std::string>{"README.DOC"});
        qxtest::fs::remove(drive_c / "README.DOC");
    }
    dos::unnamed_files_allowed = true;
}

TEST_F(Interpreter, ProgramsRunOnTheHostWithoutAShell) {
    write_file(disk / "GO.EXE", qxtest::GAME);
    qxtest::fs::permissions(disk / "GO.EXE", qxtest::fs::perms::owner_all);
    struct Case {
        const char* line;
        int result;
        const char* output;
    };
    // The script prints its arguments, so "a;b >out" on the screen shows that no shell split the
    // line or redirected it. Without arguments a blank follows "with", which row() cuts.
    const Case cases[] = {
        {"QUARRX\\QUARRX.EXE", 0, "the game ran with"},
        {"quarrx\\Quarrx", 0, "the game ran with"},  // .EXE added, any case
        {"go", 0, "the game ran with"},  // from the current directory, not the host's PATH
        {"QUARRX\\QUARRX.EXE a;b >out", 0, "the game ran with a;b >out"},
        {"README.DOC", -1, "Bad command or file name"},  // not a program
        {"QUARRX", -1, "Bad command or file name"},      // a directory
        {"NOPE.EXE", -1, "Bad command or file name"},
        {"sh -c true", -1, "Bad command or file name"},  // the host's PATH is not searched
        {"E:\\GAME.EXE", -1, "Bad command or file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        con::CLRSCR();
        EXPECT_EQ(run(c.line), c.result);
        EXPECT_EQ(row(1), c.output);
    }
    EXPECT_EQ(names_in(disk), (std::vector<std::string>{"GO.EXE", "QUARRX", "README.DOC"})) << "nothing redirected";
}

}  // namespace

/*
 * Builds files with chosen names, leading bytes and permissions in a sandbox, and checks how
 * dos::program_kind sorts them into host program, DOS program or none. A table fixes the known
 * cases, and a random run compares the answer with the same rule written out in the test. The two
 * tests between them go through dos::run_builtin_command, with a shell script in DOSBox's place
 * through QX_DOSBOX, and show whether the interpreter skips, runs or refuses what it finds.
 */
#include "dos/program_kind.h"

#include <random>

#include "console/console.h"
#include "dos/interpreter.h"
#include "dosbox_sandbox.h"

namespace {

using dos::ProgramKind;
namespace fs = qxtest::fs;

constexpr auto EXEC = fs::perms::owner_all;
constexpr auto NO_EXEC = fs::perms::owner_read | fs::perms::owner_write;

class Classification : public qxtest::DosboxSandbox {
  protected:
    void make(const std::string& name, const std::string& bytes, fs::perms perms) {
        qxtest::write_file(disk / name, bytes);
        fs::permissions(disk / name, perms);
    }
};

TEST_F(Classification, HostAndDosProgramsByFormatNameAndExecuteBit) {
    // The literal is split after \x7f because a hex escape takes every hex digit that follows, and
    // the E of ELF is one. The length 7 is that byte, the 3 letters and 3 more bytes.
    const std::string elf(
        "\x7f"
        "ELF\x02\x01\x01",
        7);
    struct Case {
        const char* name;
        std::string bytes;
        fs::perms perms;
        ProgramKind kind;
    };
    const Case cases[] = {
        {"prog", elf, EXEC, ProgramKind::host},
        {"prog-noexec", elf, NO_EXEC, ProgramKind::none},
        {"ELF.EXE", elf, NO_EXEC, ProgramKind::dos},  // its name makes it DOS's
        {"ELF2.EXE", elf, EXEC, ProgramKind::host},
        {"script", "#!/bin/sh\necho hi\n", EXEC, ProgramKind::host},
        {"script-noexec", "#!/bin/sh\necho hi\n", NO_EXEC, ProgramKind::none},
        {"GAME", "MZ\x90", NO_EXEC, ProgramKind::dos},
        {"game.dat", "ZM\x90", NO_EXEC, ProgramKind::dos},
        {"mz-exec", "MZ\x90", EXEC, ProgramKind::dos},  // the execute bit makes no host program
        {"PLAIN.COM", "\xb4\x4c\xcd\x21", NO_EXEC, ProgramKind::dos},
        {"empty.com", "", NO_EXEC, ProgramKind::dos},
        {"RUN.BAT", "@echo off\r\n", NO_EXEC, ProgramKind::dos},
        {"TEXT.EXE", "not a program\r\n", NO_EXEC, ProgramKind::dos},
        {"text", "not a program\r\n", EXEC,
         ProgramKind::none},  // no #!: the host would guess a shell
        {"M", "M", NO_EXEC, ProgramKind::none},
        {"notes.exe.txt", "MX", NO_EXEC, ProgramKind::none},
    };
    for (const Case& c : cases) make(c.name, c.bytes, c.perms);
    // A directory is no program, even under a name that would make a file DOS's.
    fs::create_directories(disk / "DIR.EXE");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dos::program_kind((disk / c.name).string()), c.kind);
    }
    EXPECT_EQ(dos::program_kind((disk / "DIR.EXE").string()), ProgramKind::none);
    EXPECT_EQ(dos::program_kind((disk / "MISSING.EXE").string()), ProgramKind::none);
}

// The interpreter takes the first of NAME, NAME.COM, NAME.EXE, NAME.BAT that
// is a program, so a stray text file does not hide the game.
TEST_F(Classification, TheInterpreterSkipsFilesThatAreNoProgram) {
    const fs::path fake = root / "fake-dosbox";
    // Prints its arguments one to a line and keeps the lines that start with GAME, so the log
    // shows which command line reached DOSBox without the options around it.
    qxtest::write_file(fake, "#!/bin/sh\nprintf '%s\\n' \"$@\" | grep -x 'GAME.*'\n");
    fs::permissions(fake, EXEC);
    save_env("QX_DOSBOX", fake.c_str());
    // Execute permission alone does not make this text a program, so the search goes on to
    // GAME.EXE; OTHER has no such second file and fails.
    make("GAME", "a text file", EXEC);
    make("GAME.EXE", "MZ", NO_EXEC);
    make("OTHER", "a text file", NO_EXEC);
    EXPECT_EQ(dos::run_builtin_command("GAME"), 0);
    EXPECT_EQ(qxtest::read_file(log()), "GAME\n") << "DOSBox runs the line as given";
    con::CLRSCR();
    EXPECT_EQ(dos::run_builtin_command("OTHER"), -1);
    EXPECT_EQ(row(1), "Bad command or file name");
    EXPECT_EQ(dos::run_builtin_command("NOTHING"), -1);
    EXPECT_EQ(row(2), "Bad command or file name");
}

// DOSBox looks for a program only under those names and ends as if it ran, so
// a DOS program under another name is refused before DOSBox starts.
TEST_F(Classification, ADosProgramUnderAnotherNameIsSaidAndAKeyAwaited) {
    const fs::path fake = root / "fake-dosbox";
    qxtest::write_file(fake, "#!/bin/sh\necho ran\n");
    fs::permissions(fake, EXEC);
    save_env("QX_DOSBOX", fake.c_str());
    make("GAME.DAT", "MZ\x90", NO_EXEC);
    // One key waits in the queue for the pause to take; KBHIT giving 0 below proves that the
    // refusal read it.
    keys({0x1E61});
    EXPECT_EQ(dos::run_builtin_command("GAME.DAT"), -1);
    EXPECT_EQ(row(1), "DOSBox runs only .COM, .EXE and .BAT files: give GAME.DAT such a name");
    EXPECT_EQ(row(2), "Press any key to continue . . .");
    EXPECT_EQ(con::KBHIT(), 0) << "the key was taken";
    EXPECT_FALSE(fs::exists(log())) << "DOSBox was not started";
}

// Arbitrary host names (any byte but '/' and NUL) and leading bytes: the kind
// follows from the format, the execute bit and the name's last extension alone.
TEST_F(Classification, ArbitraryHostNamesAreClassifiedByTheRuleAlone) {
    std::mt19937 rng(20261224);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Some heads only come close to a signature: \x7fEL, #, M and lower-case mz. The text appended
    // below begins with r, so it completes none of them.
    const std::string heads[] = {"\x7f" "ELF\x02", "#!/bin/sh\n", "MZ\x90", "ZM", "M", "",
                                 "\x7f" "EL", "#", "text\r\n", "mz"};
    const std::string tails[] = {"", ".com", ".EXE", ".Bat", ".exe.txt", ".COM.", ".", ".cmd"};
    // Folds only A to Z, so bytes above 0x7F stay as they are whatever the locale. The name is a
    // copy and can be changed.
    auto ends_with_dos_extension = [](std::string name) {
        for (char& c : name)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return name.ends_with(".com") || name.ends_with(".exe") || name.ends_with(".bat");
    };
    const fs::path dir = disk / "any";
    fs::create_directories(dir);
    for (int round = 0; round < 2000; ++round) {
        std::string name;
        for (int n = pick(1, 12); n > 0; --n) {
            const int c = pick(1, 255);
            name += static_cast<char>(c == '/' ? '.' : c);
        }
        name += tails[pick(0, std::size(tails) - 1)];
        // These two would name directories instead of a file to write; a single dot with an empty
        // tail is enough to give one.
        if (name == "." || name == "..") name += "x";
        const std::string& head = heads[pick(0, std::size(heads) - 1)];
        const bool exec = pick(0, 1);
        SCOPED_TRACE(::testing::PrintToString(name) + " " + ::testing::PrintToString(head) +
                     (exec ? " exec" : ""));
        const fs::path file = dir / name;
        qxtest::write_file(file, head + "rest of the file");
        fs::permissions(file, exec ? EXEC : NO_EXEC);

        // An executable host format wins over the name: ELF bytes in a .EXE file are host with the
        // execute bit and dos without it, while ELF bytes under a plain name without the bit are
        // none.
        const bool host_format = head.starts_with("\x7f" "ELF") || head.starts_with("#!");
        const ProgramKind expected =
            host_format && exec ? ProgramKind::host
            : ends_with_dos_extension(name) || head.starts_with("MZ") || head.starts_with("ZM")
                ? ProgramKind::dos
                : ProgramKind::none;
        EXPECT_EQ(dos::program_kind(file.string()), expected);
        fs::remove(file);
    }
}

}  // namespace

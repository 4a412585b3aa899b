#include "dos/program_kind.h"

#include "console/console.h"
#include "dos/interpreter.h"
#include "dosbox_sandbox.h"

namespace {

using dos::ProgramKind;
namespace fs = qxtest::fs;

constexpr auto kExec = fs::perms::owner_all;
constexpr auto kNoExec = fs::perms::owner_read | fs::perms::owner_write;

class Classification : public qxtest::DosboxSandbox {
  protected:
    void make(const std::string& name, const std::string& bytes, fs::perms perms) {
        qxtest::write_file(disk / name, bytes);
        fs::permissions(disk / name, perms);
    }
};

TEST_F(Classification, HostAndDosProgramsByFormatNameAndExecuteBit) {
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
        {"prog", elf, kExec, ProgramKind::host},
        {"prog-noexec", elf, kNoExec, ProgramKind::none},
        {"ELF.EXE", elf, kNoExec, ProgramKind::dos},  // its name makes it DOS's
        {"ELF2.EXE", elf, kExec, ProgramKind::host},
        {"script", "#!/bin/sh\necho hi\n", kExec, ProgramKind::host},
        {"script-noexec", "#!/bin/sh\necho hi\n", kNoExec, ProgramKind::none},
        {"GAME", "MZ\x90", kNoExec, ProgramKind::dos},
        {"game.dat", "ZM\x90", kNoExec, ProgramKind::dos},
        {"mz-exec", "MZ\x90", kExec, ProgramKind::dos},  // the execute bit makes no host program
        {"PLAIN.COM", "\xb4\x4c\xcd\x21", kNoExec, ProgramKind::dos},
        {"empty.com", "", kNoExec, ProgramKind::dos},
        {"RUN.BAT", "@echo off\r\n", kNoExec, ProgramKind::dos},
        {"TEXT.EXE", "not a program\r\n", kNoExec, ProgramKind::dos},
        {"text", "not a program\r\n", kExec,
         ProgramKind::none},  // no #!: the host would guess a shell
        {"M", "M", kNoExec, ProgramKind::none},
        {"notes.exe.txt", "MX", kNoExec, ProgramKind::none},
    };
    for (const Case& c : cases) make(c.name, c.bytes, c.perms);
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
    qxtest::write_file(fake, "#!/bin/sh\nprintf '%s\\n' \"$@\" | grep -x 'GAME.*'\n");
    fs::permissions(fake, kExec);
    save_env("QX_DOSBOX", fake.c_str());
    make("GAME", "a text file", kExec);
    make("GAME.EXE", "MZ", kNoExec);
    make("OTHER", "a text file", kNoExec);
    EXPECT_EQ(dos::run_builtin_command("GAME"), 0);
    EXPECT_EQ(qxtest::read_file(log()), "GAME\n") << "DOSBox runs the line as given";
    con::CLRSCR();
    EXPECT_EQ(dos::run_builtin_command("OTHER"), -1);
    EXPECT_EQ(row(1), "Bad command or file name");
    EXPECT_EQ(dos::run_builtin_command("NOTHING"), -1);
    EXPECT_EQ(row(2), "Bad command or file name");
}

}  // namespace

// Whether DOSBox would find the program of qx-dos's command line, looked for
// on the drives before DOSBox starts.
#include "dos/dosbox.h"
#include "dosbox_sandbox.h"
#include "support/floppy_image.h"

namespace {

namespace fs = qxtest::fs;

class MissingProgram : public qxtest::DosboxSandbox {
  protected:
    // Builds the setup anew at each call, so a test may change the current directory or a
    // QX_DRIVE_ variable just before asking. An empty answer means the program would be found;
    // otherwise the answer is the message to show.
    std::string missing(const std::string& line) { return dos::missing_program(dos::dosbox_setup(), line); }
};

TEST_F(MissingProgram, TheProgramIsLookedForAsDosLooksAndWhereThePromptIs) {
    fs::create_directories(drive_c / "Games");
    // Stored in mixed case, since the cases ask for it as probe, PROBE.COM and \PROBE, and the
    // host's file system may tell case apart.
    qxtest::write_file(drive_c / "Probe.Com", qxtest::MZ_STUB);
    qxtest::write_file(drive_c / "Games" / "PLAY.BAT", "@echo off\r\n");
    qxtest::write_file(drive_d / "TOOL.EXE", qxtest::MZ_STUB);
    qxtest::write_file(drive_c / "NOTES.TXT", "text");
    qxtest::write_file(drive_c / "BARE", qxtest::MZ_STUB);  // DOS looks for no bare name
    // A directory with a program's extension: a check for mere existence would accept it.
    fs::create_directories(drive_c / "GAME.EXE");
    // The sandbox's root is on neither drive, and from there the prompt is at C:\, so the cases
    // started there that find nothing on C: share this ending after the name as typed.
    const std::string not_in_c = ": no such DOS program (no .COM, .EXE or .BAT file of that name in C:\\)";
    const struct {
        const char* what;
        fs::path cwd;
        std::string line, said;
    } cases[] = {
        {"on C:, any case, an extension added", root, "probe 50%", ""},
        {"its extension given", root, "PROBE.COM", ""},
        {"in a directory, on another drive", root, "games\\play /x", ""},
        {"by the other drive's path", root, "d:\\tool.exe>OUT", ""},
        {"the other drive's current directory is its root", root, "D:TOOL", ""},
        {"the shell's own commands", root, "DIR /W", ""},
        {"CD with its argument", root, "cd..", ""},
        {"a change of drive", root, "d:", ""},
        {"a program of Z:", root, "mount D /tmp", ""},
        {"a program of Z:, by its path", root, "Z:\\IMGMOUNT.COM", ""},
        {"no line", root, "", ""},
        {"nowhere", root, "NOSUCH", "NOSUCH" + not_in_c},
        {"a file that is no program", root, "NOTES.TXT", "NOTES.TXT" + not_in_c},
        {"a bare name", root, "BARE", "BARE" + not_in_c},
        {"a directory", root, "GAME.EXE", "GAME.EXE" + not_in_c},
        {"not where the path says", root, "D:\\PROBE",
         "D:\\PROBE: no such DOS program (no .COM, .EXE or .BAT file of that name in D:\\)"},
        {"on a drive that is not there", root, "q:\\probe",
         "q:\\probe: no such DOS program (DOSBox has no drive Q:)"},
        {"started in a drive's directory, the prompt is there", drive_c / "Games", "PLAY", ""},
        {"... and a name is looked for there", drive_c / "Games", "PROBE",
         "PROBE: no such DOS program (no .COM, .EXE or .BAT file of that name in C:\\Games)"},
        {"... but for a path from the root", drive_c / "Games", "\\PROBE", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The current directory belongs to the whole process and decides where the prompt is, so
        // each case sets its own before asking: PROBE is found from root but not from Games, where
        // only PLAY.BAT lies.
        fs::current_path(c.cwd);
        EXPECT_EQ(missing(c.line), c.said) << c.line;
    }
}

TEST_F(MissingProgram, AProgramOnAnImageDriveIsFound) {
    if (const std::string why = qxtest::cannot_make_images(); !why.empty()) GTEST_SKIP() << why;
    const fs::path image = root / "tools.img";
    ASSERT_EQ(qxtest::make_image(image, {{"BIN/TOOL.EXE", qxtest::MZ_STUB}}, root), "");
    save_env("QX_DRIVE_E", image.c_str());
    EXPECT_EQ(missing("E:\\bin\\tool"), "");
    // BIN is there, but as a directory, so it is refused; the message names E:\, where the name
    // was looked for, not E:\BIN.
    EXPECT_EQ(missing("E:\\BIN"), "E:\\BIN: no such DOS program (no .COM, .EXE or .BAT file of that name in E:\\)");
}

}  // namespace

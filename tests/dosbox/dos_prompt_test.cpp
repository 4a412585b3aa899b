// qx-dos, the built program, with the real DOSBox: a command line runs with
// the loader's drives and C: current, and what it writes lands in C:'s folder.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>

#include "real_dosbox.h"
#include "support/floppy_image.h"

namespace {

namespace fs = qxtest::fs;

struct Ended {
    int status = -1;  // the exit status, -1 when it did not end normally
    int signal = 0;   // the signal that ended it, if one did
    std::string errors;
};

class DosPrompt : public qxtest::RealDosbox {
  protected:
    // qx-dos with args, from the current directory, standard input empty.
    Ended qx_dos(const std::vector<std::string>& args) {
        const std::string program = QX_BUILD_DIR "/qx-dos";
        const std::string errors = (root / "stderr").string();
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid;
        Ended ended;
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            if (WIFEXITED(status)) ended.status = WEXITSTATUS(status);
            if (WIFSIGNALED(status)) ended.signal = WTERMSIG(status);
        }
        posix_spawn_file_actions_destroy(&actions);
        ended.errors = qxtest::read_file(errors);
        return ended;
    }
};

TEST_F(DosPrompt, ACommandLineRunsOnCAndWhatItWritesLandsInCsFolder) {
    fs::copy_file(disk / "QUARRX" / "QUARRX.EXE", drive_d / "PROBE.COM");
    qxtest::write_file(drive_c / "GO", "");
    fs::current_path(root);  // on no drive
    // Past the program's name, a dash is the program's, not an option.
    const Ended ended = qx_dos({"D:\\PROBE.COM", "-x", "50%"});
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(ended.errors, "");
    EXPECT_EQ(qxtest::read_file(drive_c / "CURRENT.TXT"), " -x 50%") << "C: was current";
    EXPECT_EQ(qxtest::read_file(drive_c / "ONC.TXT"), "on C");
    EXPECT_NE(qxtest::read_file(log()).find("DOSBox version"), std::string::npos)
        << "DOSBox's own lines are in its log";
}

TEST_F(DosPrompt, StartedInAnInstalledGamesFolderTheGameRunsThere) {
    enter_with_probe(drive_c / "QUARRX");
    const Ended ended = qx_dos({"PROBE"});
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(qxtest::read_file(drive_c / "QUARRX" / "CURRENT.TXT"), "");
    EXPECT_EQ(qxtest::read_file(drive_c / "ONC.TXT"), "on C");
}

// A drive that is a floppy image: the program on it runs from the working
// copy, and the user's own image is never written.
TEST_F(DosPrompt, AProgramOnAnImageDriveRunsAndTheImageStaysAsItWas) {
    if (const std::string why = qxtest::cannot_make_images(); !why.empty()) GTEST_SKIP() << why;
    const fs::path image = root / "tools.img";
    const std::string probe = qxtest::read_file(disk / "QUARRX" / "QUARRX.EXE");
    ASSERT_EQ(qxtest::make_image(image, {{"PROBE.COM", probe}}, root), "");
    const std::string before = qxtest::read_file(image);
    save_env("QX_DRIVE_D", image.c_str());
    save_env("XDG_DATA_HOME", (root / "data").c_str());
    qxtest::write_file(drive_c / "GO", "");
    fs::current_path(root);
    const Ended ended = qx_dos({"D:\\PROBE.COM"});
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(ended.errors, "");
    EXPECT_EQ(qxtest::read_file(drive_c / "ONC.TXT"), "on C");
    EXPECT_TRUE(qxtest::read_file(image) == before) << "the user's image is only read";
    EXPECT_EQ(qxtest::names_in(root / "data" / "quarrix" / "images").size(), 1u)
        << "DOSBox had a working copy of its own";
}

// Ctrl+C at the terminal is DOSBox's; when it ends DOSBox, qx-dos ends by
// it too, with no word, as a shell expects of an interrupted program.
TEST_F(DosPrompt, DosboxEndedByTheUsersCtrlCEndsQxDosByIt) {
    const fs::path fake = root / "interrupted-dosbox";
    qxtest::write_file(fake, "#!/bin/sh\nkill -INT $$\nsleep 5\n");
    fs::permissions(fake, fs::perms::owner_all);
    save_env("QX_DOSBOX", fake.c_str());
    fs::current_path(root);
    const Ended ended = qx_dos({"DIR"});
    EXPECT_EQ(ended.signal, SIGINT);
    EXPECT_EQ(ended.errors, "");
}

// DOSBox itself would say "Illegal command" on its own screen and end well.
TEST_F(DosPrompt, AProgramOnNoDriveIsOneLineAndStatus127AndDosboxIsNotStarted) {
    fs::create_directories(drive_c / "QUARRX");
    const struct {
        fs::path cwd;
        std::string name, where;
    } cases[] = {{root, "NOSUCH", "C:\\"}, {drive_c / "QUARRX", "QUARRX", "C:\\QUARRX"}};
    for (const auto& c : cases) {
        fs::current_path(c.cwd);
        const Ended ended = qx_dos({c.name, "/x"});
        EXPECT_EQ(ended.status, 127) << c.name;
        EXPECT_EQ(ended.errors, "qx-dos: " + c.name +
                                    ": no such DOS program (no .COM, .EXE or .BAT file of that name in " +
                                    c.where + ")\n");
        EXPECT_FALSE(fs::exists(log())) << "DOSBox never started";
    }
}

TEST_F(DosPrompt, WhatStopsDosboxIsSaidInOneLineWithStatus1) {
    fs::current_path(root);
    save_env("QX_DOSBOX", (root / "no-dosbox").c_str());
    Ended ended = qx_dos({"DIR"});
    EXPECT_EQ(ended.status, 1);
    EXPECT_EQ(ended.errors, "qx-dos: DOS programs run in DOSBox, but \"" + (root / "no-dosbox").string() +
                                "\" cannot be started: install the dosbox package or set QX_DOSBOX\n");

    save_env("QX_DOSBOX", nullptr);
    save_env("SDL_VIDEODRIVER", "no-such-driver");
    ended = qx_dos({"DIR"});
    EXPECT_EQ(ended.status, 1);
    EXPECT_EQ(ended.errors.rfind("qx-dos: DOSBox stopped: Can't init SDL", 0), 0u) << ended.errors;
    EXPECT_EQ(std::count(ended.errors.begin(), ended.errors.end(), '\n'), 1);

    save_env("SDL_VIDEODRIVER", "dummy");
    const fs::path text = root / "notes.img";
    qxtest::write_file(text, "not a floppy image\n");
    save_env("QX_DRIVE_D", text.c_str());
    fs::remove(log());
    ended = qx_dos({"DIR"});
    EXPECT_EQ(ended.status, 1);
    EXPECT_EQ(ended.errors.rfind("qx-dos: " + text.string() + ": ", 0), 0u) << ended.errors;
    EXPECT_EQ(std::count(ended.errors.begin(), ended.errors.end(), '\n'), 1);
    EXPECT_FALSE(fs::exists(log())) << "DOSBox never started";
    save_env("QX_DRIVE_D", drive_d.c_str());

    ended = qx_dos({"--bad", "DIR"});
    EXPECT_EQ(ended.status, 2);
    EXPECT_EQ(ended.errors.rfind("qx-dos: invalid option --bad\nUsage: qx-dos", 0), 0u) << ended.errors;
    EXPECT_FALSE(fs::exists(drive_c / "ONC.TXT"));
}

}  // namespace

// The real DOSBox on SDL's dummy drivers, with the tests' probe (probe.S) as
// the disk's game; skipped, saying why, without DOSBox or binutils.
#pragma once

#include "assemble.h"
#include "console/console.h"
#include "console/interpreter.h"
#include "dos/interpreter.h"
#include "dosbox_sandbox.h"

namespace qxtest {

inline bool dosbox_installed() {
    return run_tool({"sh", "-c", "command -v dosbox >/dev/null"}) == 0;
}

class RealDosbox : public DosboxSandbox {
  protected:
    void SetUp() override {
        DosboxSandbox::SetUp();
        if (const std::string why = cannot_assemble(); !why.empty()) GTEST_SKIP() << why;
        if (!dosbox_installed()) GTEST_SKIP() << "dosbox is not installed";
        const std::string failed =
            assemble_com(QX_TESTS_DIR "/dosbox/probe.S", (disk / "QUARRX" / "QUARRX.EXE").string());
        ASSERT_EQ(failed, "");
        fs::permissions(disk / "QUARRX" / "QUARRX.EXE",
                        fs::perms::owner_read | fs::perms::owner_write);
        con::set_interpreter(dos::run_builtin_command);
    }
    void TearDown() override {
        con::set_interpreter(nullptr);
        DosboxSandbox::TearDown();
    }
    // The probe as PROBE.COM in dir, told to go on, and dir made current.
    void enter_with_probe(const fs::path& dir) {
        fs::create_directories(dir);
        fs::copy_file(disk / "QUARRX" / "QUARRX.EXE", dir / "PROBE.COM");
        write_file(dir / "GO", "");
        fs::current_path(dir);
    }
};

}  // namespace qxtest

// The installer's sandbox (a disk, C: and D: in a temporary directory) made
// ready for DOSBox: its own HOME and state directory, so DOSBox writes its
// default configuration and we our log there, no drive letters but the
// sandbox's, and SDL without a window or a sound card.
#pragma once

#include "installer/sandbox.h"

namespace qxtest {

// The start of a DOS .EXE: DOS goes by this signature, not by the name.
inline const char MZ_STUB[] = "MZ\x90";

class DosboxSandbox : public Sandbox {
  protected:
    void SetUp() override {
        Sandbox::SetUp();
        root = fs::canonical(root);
        disk = root / "disk";
        drive_c = root / "drive_c";
        drive_d = root / "drive_d";
        home = root / "home";
        fs::create_directories(home);
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            const std::string var = std::string("QX_DRIVE_") + letter;
            if (letter != 'C' && letter != 'D') save_env(var.c_str(), nullptr);
        }
        save_env("QX_DRIVE_C", drive_c.c_str());
        save_env("QX_DRIVE_D", drive_d.c_str());
        save_env("HOME", home.c_str());
        save_env("XDG_STATE_HOME", nullptr);
        save_env("XDG_CONFIG_HOME", nullptr);
        save_env("SDL_VIDEODRIVER", "dummy");
        save_env("SDL_AUDIODRIVER", "dummy");
        save_env("QX_DOSBOX", nullptr);
    }

    fs::path log() const { return home / ".local/state/quarrix/dosbox.log"; }

    fs::path home;
};

}  // namespace qxtest

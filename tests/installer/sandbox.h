// A disk and two hard drives in a temporary directory: the current directory
// holds README.DOC and QUARRX/QUARRX.EXE, and QX_DRIVE_C / QX_DRIVE_D point at
// empty directories. Everything is put back afterwards.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/console_fixture.h"

namespace qxtest {

namespace fs = std::filesystem;

inline const char README[] = "Quarrix\r\nA game of falling stones.\r\n";
inline const char GAME[] = "#!/bin/sh\nprintf 'the game ran with %s\\n' \"$*\"\n";

inline void write_file(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The names in a directory, sorted.
inline std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class Sandbox : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        char pattern[] = "/tmp/qx-install-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        disk = root / "disk";
        drive_c = root / "drive_c";
        drive_d = root / "drive_d";
        fs::create_directories(disk / "QUARRX");
        fs::create_directories(drive_c);
        fs::create_directories(drive_d);
        write_file(disk / "README.DOC", README);
        write_file(disk / "QUARRX" / "QUARRX.EXE", GAME);
        fs::permissions(disk / "QUARRX" / "QUARRX.EXE", fs::perms::owner_all | fs::perms::group_read |
                                                            fs::perms::group_exec);
        save_env("QX_DRIVE_C", drive_c.c_str());
        save_env("QX_DRIVE_D", drive_d.c_str());
        save_env("QX_DRIVE_E", nullptr);
        save_env("COMSPEC", nullptr);
        save_env("XDG_DATA_HOME", (root / "data").c_str());  // the desktop entry an install writes
        old_cwd = fs::current_path();
        fs::current_path(disk);
    }

    void TearDown() override {
        fs::current_path(old_cwd);
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
            else unsetenv(it->first.c_str());
        }
        std::error_code ec;
        fs::remove_all(root, ec);
        ConsoleTest::TearDown();
    }

    // Sets (or, with nullptr, unsets) a variable for the test's length.
    void save_env(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }

    // Screen row y without its trailing blanks.
    static std::string row(int y) {
        std::string r = row_bytes(y);
        r.erase(r.find_last_not_of(' ') + 1);
        return r;
    }

    fs::path root, disk, drive_c, drive_d, old_cwd;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

}  // namespace qxtest

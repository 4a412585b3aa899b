// A temporary directory as drive Q:, and the current directory moved into
// another one, for the length of a test.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace qxtest {

class TempDrive : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = make_dir();
        disk_ = make_dir();
        setenv("QX_DRIVE_Q", root_.c_str(), 1);
        // Tests rely on Z: being unmapped, so a value from the caller's environment must not reach
        // them.
        unsetenv("QX_DRIVE_Z");
        old_cwd_ = std::filesystem::current_path();
        std::filesystem::current_path(disk_);
    }
    void TearDown() override {
        // The process has to leave disk_ before it is deleted, or it would be left with a current
        // directory that no longer exists.
        std::filesystem::current_path(old_cwd_);
        unsetenv("QX_DRIVE_Q");
        std::filesystem::remove_all(root_);
        std::filesystem::remove_all(disk_);
    }

    static std::string make_dir() {
        // mkdtemp replaces the X's in place, so this must be a writable array; it then holds the
        // directory's name.
        char tmpl[] = "/tmp/qx-dos-XXXXXX";
        EXPECT_NE(mkdtemp(tmpl), nullptr);
        return tmpl;
    }
    static void write(const std::string& host, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(host).parent_path());
        std::ofstream(host, std::ios::binary) << bytes;
    }

    std::string root_, disk_;
    std::filesystem::path old_cwd_;
};

}  // namespace qxtest

// A file on a temporary drive, opened and placed at its start as the viewer
// does it, with the reader's state reset around each test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "dos/files.h"
#include "vyk/reader.h"
#include "vyk/reader_place.h"

namespace qxtest {

class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/qx-reader-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        setenv("QX_DRIVE_R", dir_.c_str(), 1);
        vyk::FILE_BUFF_PTR.reset(new unsigned char[vyk::FILE_BUFF_SIZE]());
        vyk::WRAP_MODE = 0;
        vyk::SCREEN_WIDTH = 80;
        vyk::STRING.fill(0);
        vyk::TEXT_KIND = vyk::DOS_TEXT;
    }
    void TearDown() override {
        vyk::TEXT_KIND = vyk::DOS_TEXT;
        if (vyk::FH >= 0) dos::CLOSE(vyk::FH);
        vyk::FH = -1;
        vyk::FILE_BUFF_PTR.reset();
        std::filesystem::remove_all(dir_);
        unsetenv("QX_DRIVE_R");
    }

    std::string host(const std::string& name) const { return dir_ + "/" + name; }

    void write_file(const std::string& name, const std::string& bytes) const {
        std::ofstream(host(name), std::ios::binary) << bytes;
    }

    // Opens bytes as the viewer's file: length, blocks, block 0 and the line
    // end chosen from them as TEXT_KIND chooses it.
    void open_text(const std::string& bytes) {
        write_file("TEXT.TXT", bytes);
        open_named("R:\\TEXT.TXT");
        vyk::LINE_END_CHAR =
            vyk::TEXT_KIND.line_end_for(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    }
    void open_named(const char* dos_name) {
        vyk::FH = dos::OPEN(dos_name, dos::OPEN_READ | dos::OPEN_BINARY);
        ASSERT_GE(vyk::FH, 0);
        vyk::open_reader();
        const char* block = reinterpret_cast<const char*>(vyk::FILE_BUFF_PTR.get());
        vyk::LINE_END_CHAR = std::strchr(block, '\n') ? 10 : 13;
        vyk::LINES_READ = 0;
        vyk::RCDS_READ = 0;
    }

    static std::int64_t offset() { return vyk::reader_tell(); }

    static std::string string_text() { return std::string(vyk::STRING.data()); }

    std::string dir_;
};

}  // namespace qxtest

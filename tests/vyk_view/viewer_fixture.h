// The viewer run on fixture files in a temporary directory made the current
// one, through the headless console.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dos/files.h"
#include "support/console_fixture.h"
#include "vyk/painter.h"
#include "vyk/reader.h"
#include "vyk/search.h"
#include "vyk/view.h"

namespace vyktest {

namespace fs = std::filesystem;

// "prefix1\n" ... "prefixN\n".
inline std::string numbered_lines(int n, const std::string& prefix = "line ") {
    std::string text;
    for (int i = 1; i <= n; ++i) text += prefix + std::to_string(i) + "\n";
    return text;
}

class ViewerTest : public qxtest::ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        char pattern[] = "/tmp/vyk_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        old_dir_ = fs::current_path();
        fs::current_path(dir_);
        // State that carries over between viewings starts as at program start.
        vyk::WRAP_MODE = 0;
        vyk::SEARCH_ARG.fill(0);
        vyk::IGNORE_CASE = 0;
        vyk::SEARCH_FLAG = 0;
        vyk::KEEP_LAST_SCREEN = 0;
        vyk::TEXT_KIND = vyk::DOS_TEXT;
    }
    void TearDown() override {
        vyk::TEXT_KIND = vyk::DOS_TEXT;
        fs::current_path(old_dir_);
        fs::remove_all(dir_);
        ConsoleTest::TearDown();
    }

    static void write_file(const std::string& name, const std::string& content) {
        std::ofstream out(name, std::ios::binary);
        out << content;
    }

    // Views name on the script; returns true when the viewer returned by
    // itself, false when it was still waiting for a key as the keys ran out.
    bool view(const std::string& name, const std::string& keys = "") {
        if (!keys.empty()) script(keys);
        std::strncpy(vyk::FILENAME, name.c_str(), sizeof vyk::FILENAME - 1);
        try {
            vyk::VIEW();
            return true;
        } catch (const con::KeysExhausted&) {
            // The viewing was cut short: its file is still open.
            dos::CLOSE(vyk::FH);
            return false;
        }
    }

    // Text-window row r (1 = screen row 2), trailing blanks dropped.
    static std::string window_row(int r) {
        std::string s = row_text(r + 1);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
    // The first n rows of the text window.
    static std::vector<std::string> window_rows(int n = 23) {
        std::vector<std::string> rows;
        for (int r = 1; r <= n; ++r) rows.push_back(window_row(r));
        return rows;
    }
    static std::string number_field() { return row_text(1, 9, 5); }

    fs::path dir_;
    fs::path old_dir_;
};

}  // namespace vyktest

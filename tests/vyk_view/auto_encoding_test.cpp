// --encoding=auto: a sample of plain ASCII leaves the choice to the locale,
// which decides how every byte past the sample shows.
#include <gtest/gtest.h>

#include <locale.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "viewer_fixture.h"
#include "vyk/state.h"

namespace {

constexpr std::size_t SAMPLE = 64 * 1024;
const std::string E_ACUTE = "\xC3\xA9";    // é in UTF-8
const std::string AS_UTF8 = "\x82";        // é in code page 437
const std::string AS_CP437 = "\xC3\xA9";   // its two bytes as the PC's glyphs

class AutoEncoding : public vyktest::ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        if (const char* all = std::getenv("LC_ALL")) saved_lc_all_ = all;
    }
    void TearDown() override {
        if (saved_lc_all_) setenv("LC_ALL", saved_lc_all_->c_str(), 1);
        else unsetenv("LC_ALL");
        vyk::NAMED_FILES.clear();
        ViewerTest::TearDown();
    }

    // Views name as the standalone viewer does, in the locale given, with the
    // wrap mode given; the first window row that holds `mark` after keys.
    std::string row_with(const std::string& name, const char* locale, int wrap, const std::string& keys,
                         const std::string& mark) {
        setenv("LC_ALL", locale, 1);
        vyk::WRAP_MODE = wrap;
        vyk::NAMED_FILES.clear();
        vyk::NamedFile file;
        file.path = name;
        file.shown = name;
        file.encoding = vyk::TextEncoding::automatic;
        vyk::NAMED_FILES.push_back(file);
        view(name, keys);
        for (int r = 2; r <= 24; ++r)
            if (const std::string row = row_bytes(r); row.find(mark) != std::string::npos) return row;
        return {};
    }

    std::optional<std::string> saved_lc_all_;
};

TEST_F(AutoEncoding, TheLocaleDecidesWhatFollowsAnAsciiSample) {
    const locale_t utf8_locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (utf8_locale == static_cast<locale_t>(nullptr)) GTEST_SKIP() << "no C.UTF-8 locale here";
    freelocale(utf8_locale);
    std::string text;
    while (text.size() < SAMPLE) text += "plain\tASCII \x01\x7F line\n";
    write_file("LATER.TXT", text + "x" + E_ACUTE + "x\n");
    for (int wrap : {0, 1}) {
        SCOPED_TRACE(wrap ? "wrapped" : "cut");
        EXPECT_NE(row_with("LATER.TXT", "C.UTF-8", wrap, "End", "x" + AS_UTF8 + "x"), "");
        EXPECT_NE(row_with("LATER.TXT", "C", wrap, "End", "x" + AS_CP437 + "x"), "");
    }
}

TEST_F(AutoEncoding, TheLocaleLeftUnaskedByOneViewingDecidesNothingInTheNext) {
    write_file("PLAIN.TXT", "plain\n");
    write_file("PC.TXT", vyktest::numbered_lines(30) + "x" + E_ACUTE + "x\n");
    row_with("PLAIN.TXT", "C.UTF-8", 0, "", "");  // left before any key
    vyk::NAMED_FILES.clear();
    view("PC.TXT", "End");  // painted after the key
    std::string shown;
    for (int r = 2; r <= 24; ++r) shown += row_bytes(r);
    EXPECT_NE(shown.find("x" + AS_CP437 + "x"), std::string::npos);
}

TEST_F(AutoEncoding, AnAsciiFirstScreenIsTheSameInEveryLocale) {
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "\tTab\x01\x1B\x7F" + std::string(static_cast<std::size_t>(i * 7), 'w') + " end " +
                std::to_string(i) + (i % 3 ? "\n" : "\r\n");
    write_file("A.TXT", text);
    for (int wrap : {0, 1}) {
        for (const std::string keys : {"", "Right Right"}) {
            SCOPED_TRACE(keys + (wrap ? " wrapped" : ""));
            row_with("A.TXT", "C.UTF-8", wrap, keys, "");
            std::string utf8;
            for (int r = 1; r <= 25; ++r) utf8 += row_bytes(r) + "\n";
            row_with("A.TXT", "C", wrap, keys, "");
            std::string cp437;
            for (int r = 1; r <= 25; ++r) cp437 += row_bytes(r) + "\n";
            EXPECT_EQ(utf8, cp437);
        }
    }
}

}  // namespace

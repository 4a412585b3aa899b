// The table of consoles: each entry opens its backend, with the tones set up
// before it, or says in one line why it cannot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <tuple>
#include <vector>
#include <string>

#include "app/runner/backends.h"
#include "support/temp_dir.h"

namespace {

using app::ConsoleKind;

// Opens consoles through app::open_console, steering it by environment variables, and checks that
// the result holds either a backend with its sound or neither of them and a one-line reason. The
// Backends fixture writes small key scripts into a temporary folder, and the tests point QX_KEYS
// at them. Variables have to be set before the call, and TearDown unsets them so that one test's
// settings do not reach the next.
void set(const char* name, const char* value) {
    if (value) setenv(name, value, 1);
    else unsetenv(name);
}

class Backends : public testing::Test {
protected:
    void SetUp() override {
        std::ofstream(dir.path() / "good") << "Esc\n";
        std::ofstream(dir.path() / "bad") << "Bogus\n";
        std::ofstream(dir.path() / "small") << "Esc Resize=19x4\n";
    }
    void TearDown() override {
        // Has to list whatever variable a test here sets; a new one left out would stay set for
        // later tests in the same process.
        for (const char* name : {"QX_KEYS", "QX_SOUND", "QX_FONT", "QX_MONO", "QX_SCREEN_SIZE"}) unsetenv(name);
    }
    std::string script(const char* name) const { return (dir.path() / name).string(); }

    qxtest::TempDir dir{"qx-backends-"};
};

TEST_F(Backends, AnEntryThatCannotOpenSaysWhyInOneLine) {
    struct Case {
        ConsoleKind kind;
        const char* keys;  // a script's name here, a path, or nullptr
        const char* sound;
        const char* font;
        std::string reason;
    };
    const std::string loud = "QX_SOUND must be speaker, bell or off, not \"loud\"";
    // Rows with two faults pin the order of the checks: "bad" with "loud" reports the script, so
    // the key script is read before the sound setting is judged. "small" asks for 19 columns, one
    // below the least allowed.
    const Case cases[] = {
        {ConsoleKind::headless, nullptr, nullptr, nullptr, "QX_CONSOLE=headless needs QX_KEYS to name a key script"},
        {ConsoleKind::headless, "/nonexistent/keys", nullptr, nullptr, "cannot read the key script /nonexistent/keys"},
        {ConsoleKind::headless, "bad", "loud", nullptr, "unknown key in the key script: Bogus"},
        {ConsoleKind::headless, "good", "loud", nullptr, loud},
        {ConsoleKind::headless, "small", nullptr, nullptr, "bad size in the key script (20x4 to 255x255): Resize=19x4"},
        // Told before the terminal is looked at.
        {ConsoleKind::terminal, nullptr, "loud", nullptr, loud},
        // The font is told before the tones are set up.
        {ConsoleKind::window, nullptr, "loud", "/nonexistent/font", ""},
    };
    for (const Case& c : cases) {
        // A bare name becomes a path in the fixture's folder, while one starting with '/' is used
        // as it stands. The "" for a null entry is never set, as the next line unsets QX_KEYS
        // then.
        const std::string keys = c.keys && c.keys[0] != '/' ? script(c.keys) : c.keys ? c.keys : "";
        set("QX_KEYS", c.keys ? keys.c_str() : nullptr);
        set("QX_SOUND", c.sound);
        set("QX_FONT", c.font);
        const app::OpenedConsole opened = app::open_console(c.kind, "backends_test");
        SCOPED_TRACE(opened.reason);
        EXPECT_EQ(opened.backend, nullptr);
        EXPECT_EQ(opened.sound, nullptr);
        // Only the start is compared for the font, so that row leaves its reason empty. rfind with
        // position 0 can match only at the very beginning.
        if (c.font) EXPECT_EQ(opened.reason.rfind("cannot read the font /nonexistent/font", 0), 0u);
        else EXPECT_EQ(opened.reason, c.reason);
        EXPECT_EQ(opened.reason.find('\n'), std::string::npos);
    }
}

TEST_F(Backends, TheHeadlessConsoleOpensWithItsTones) {
    set("QX_KEYS", script("good").c_str());
    set("QX_MONO", "1");
    const app::OpenedConsole opened = app::open_console(ConsoleKind::headless, "backends_test");
    // Fatal, because the lines below dereference the backend and the sound.
    ASSERT_NE(opened.backend, nullptr) << opened.reason;
    EXPECT_NE(opened.sound, nullptr);
    EXPECT_FALSE(opened.sound->playing()) << "a headless run plays no tone unless asked";
    EXPECT_TRUE(opened.backend->monochrome());
}

TEST_F(Backends, TheHeadlessConsoleHasTheSizeQxScreenSizeSays) {
    set("QX_KEYS", script("good").c_str());
    // Zero columns mark a value that must be refused. Both limits are tried from each side: 20x4
    // and 255X255 open, 19x4 and 80x256 do not. A capital X is accepted, but a missing number, a
    // trailing space or a minus sign is not.
    for (const auto& [value, cols, rows] : std::vector<std::tuple<const char*, int, int>>{
             {nullptr, 80, 25}, {"120x40", 120, 40}, {"20x4", 20, 4}, {"255X255", 255, 255},
             {"19x4", 0, 0}, {"80x256", 0, 0}, {"80x", 0, 0}, {"x25", 0, 0}, {"80x25 ", 0, 0}, {"-80x25", 0, 0}}) {
        SCOPED_TRACE(value ? value : "unset");
        set("QX_SCREEN_SIZE", value);
        const app::OpenedConsole opened = app::open_console(ConsoleKind::headless, "backends_test");
        if (cols == 0) {
            EXPECT_EQ(opened.backend, nullptr);
            // value is not null here, since the one null row expects 80x25 and so skips this
            // branch; adding a null pointer to a string would be undefined.
            EXPECT_EQ(opened.reason, std::string("QX_SCREEN_SIZE must be COLUMNSxROWS, 20x4 to 255x255, not \"") + value + "\"");
            continue;
        }
        ASSERT_NE(opened.backend, nullptr) << opened.reason;
        EXPECT_EQ(opened.backend->screen_size(), (con::ScreenSize{cols, rows}));
    }
}

}  // namespace

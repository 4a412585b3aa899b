// The settings the environment gives, an empty one counting as unset.
#include "os/environment.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace {

// Sets (or, with nullptr, unsets) a variable for one test.
class Setting {
public:
    Setting(const char* name, const char* value) : name_(name) {
        // Copied into a string, since a later setenv may invalidate what getenv returned. old_
        // stays empty only when the variable was unset, so a variable that was set but empty is
        // put back as empty.
        if (const char* old = getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~Setting() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name has to outlive the object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Environment, AnEmptyValueIsUnset) {
    const Setting empty("QX_TEST_SETTING", "");
    EXPECT_EQ(os::setting("QX_TEST_SETTING"), nullptr);
    EXPECT_FALSE(os::is_set("QX_TEST_SETTING"));
    // Stacked on the first Setting: this one saves "", and reverse destruction restores the
    // original value last.
    const Setting set("QX_TEST_SETTING", "x");
    EXPECT_STREQ(os::setting("QX_TEST_SETTING"), "x");
    EXPECT_TRUE(os::is_set("QX_TEST_SETTING"));
}

TEST(Environment, XdgFoldersFallBackOnHomeWithoutTrailingSlashes) {
    const Setting home("HOME", "/home/u");
    {
        // The block ends this setting before the next one for the same variable begins.
        const Setting xdg("XDG_STATE_HOME", "/state//");
        EXPECT_EQ(os::xdg_dir("XDG_STATE_HOME", ".local/state"), "/state");
        EXPECT_EQ(os::xdg_quarrix_dir("XDG_STATE_HOME", ".local/state"), "/state/quarrix");
    }
    const Setting xdg("XDG_STATE_HOME", "");
    EXPECT_EQ(os::xdg_dir("XDG_STATE_HOME", ".local/state"), "/home/u/.local/state");
    // With XDG_STATE_HOME empty and HOME unset there is nothing to build a path from, hence
    // nullopt and not a relative path.
    const Setting no_home("HOME", nullptr);
    EXPECT_EQ(os::xdg_dir("XDG_STATE_HOME", ".local/state"), std::nullopt);
    EXPECT_EQ(os::xdg_quarrix_dir("XDG_STATE_HOME", ".local/state"), std::nullopt);
}

TEST(Environment, TemporaryFilesGoToTmpdirElseTmp) {
    {
        const Setting tmp("TMPDIR", "/var/tmp");
        EXPECT_EQ(os::temporary_dir(), "/var/tmp");
    }
    const Setting tmp("TMPDIR", "");
    EXPECT_EQ(os::temporary_dir(), "/tmp");
}

}  // namespace

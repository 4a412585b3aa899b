// What the system refuses the program under the runner, memory or a thread,
// ends it in one line with a failure status, the console ended as on every
// way out.
#include "app/runner/runner.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <new>
#include <string>

#include "console/console.h"
#include "console/thread.h"
#include "support/temp_dir.h"

namespace {

// Runs bodies that fail through app::run_console_program and checks the status it returns and the
// exact text on standard error. The Runner fixture selects a headless console with a key script
// through the environment, so this has to be done before the run begins.
class Runner : public testing::Test {
protected:
    void SetUp() override {
        std::ofstream(dir.path() / "keys") << "Esc\n";
        setenv("QX_CONSOLE", "headless", 1);
        setenv("QX_KEYS", (dir.path() / "keys").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("QX_CONSOLE");
        unsetenv("QX_KEYS");
    }

    qxtest::TempDir dir{"qx-runner-"};
};

TEST_F(Runner, RefusedMemoryOrThreadIsOneLineAndStatusOne) {
    const struct {
        // The body that only throws spells out its int return type, as it would otherwise be
        // deduced void and not fit this signature.
        std::function<int()> body;
        std::string line;
    } cases[] = {
        {[]() -> int { throw std::bad_alloc(); }, "runner_test: Insufficient memory.\n"},
        {[] {
             // Makes the thread start below fail with EAGAIN, whose system message ends the
             // expected line.
             con::fail_thread_starts(EAGAIN);
             con::start_thread([] {});
             return 0;
         },
         "runner_test: cannot start a thread: Resource temporarily unavailable\n"},
    };
    for (const auto& c : cases) {
        bool ran = false;
        testing::internal::CaptureStderr();
        const int status = app::run_console_program("runner_test", [&] {
            ran = true;
            con::CPUTS("shown");
            return c.body();
        });
        // Lifts the forced failure before any check, so it cannot reach later cases or tests.
        con::fail_thread_starts(0);
        const std::string told = testing::internal::GetCapturedStderr();
        // Shows the console opened and the body was entered, so the status 1 comes from the body's
        // failure.
        EXPECT_TRUE(ran);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(told, c.line);
    }
}

}  // namespace

// Whole flows in the window: closing it is the user leaving, a program run
// through SYSTEM leaves the window up and takes none of its keys or
// descriptors, and the last screen stays until it has been read.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <thread>

#include "console/attach.h"
#include "console/console.h"
#include "console/host_program.h"
#include "console/interpreter.h"
#include "dos/interpreter.h"
#include "installer/sandbox.h"
#include "loader/menu.h"
#include "support/descriptors.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;

void push_key(SDL_Scancode scancode) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = scancode;
    SDL_PushEvent(&e);
}

void push_close() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

// The demo disk and its drives from the installer's tests, shown in a window.
class WindowFlow : public qxtest::Sandbox, public qxtest::TestWindow {
protected:
    void SetUp() override {
        Sandbox::SetUp();
        use_offscreen_driver();
        open(736, 416);
        con::set_interpreter(dos::run_builtin_command);
        con::attach(window.get());
    }
};

TEST_F(WindowFlow, ClosingTheWindowLeavesTheMenuAsEscDoes) {
    push_close();
    EXPECT_EQ(qx::MAIN(), 0);
    EXPECT_EQ(row(1), "Quarrix Loader, exitted.");
}

TEST_F(WindowFlow, ClosingTheWindowInTheViewerLeavesItAndTheMenu) {
    push_key(SDL_SCANCODE_DOWN);
    push_key(SDL_SCANCODE_RETURN);
    push_close();
    EXPECT_EQ(qx::MAIN(), 0);
    EXPECT_EQ(row(1), "Quarrix Loader, exitted.");
}

// In the installer's field Esc only empties the field: the program is told its
// keys have ended, and nothing was made on the drive.
TEST_F(WindowFlow, ClosingTheWindowInTheInstallerInstallsNothing) {
    push_key(SDL_SCANCODE_DOWN);
    push_key(SDL_SCANCODE_DOWN);
    push_key(SDL_SCANCODE_RETURN);
    push_close();
    EXPECT_THROW(qx::MAIN(), con::KeysExhausted);
    EXPECT_TRUE(fs::is_empty(drive_c));
    EXPECT_TRUE(fs::is_empty(drive_d));
}

// The keys come while the program runs: it waits for them to be sent.
TEST_F(WindowFlow, ARunningProgramTakesNoKeysAndItsOutputShowsAtTheCursor) {
    con::CPUTS("before\r\n");
    std::thread typist([] {
        while (!fs::exists("started")) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        push_key(SDL_SCANCODE_A);
        push_key(SDL_SCANCODE_B);
        qxtest::write_file("typed", "");
    });
    const bool ran = con::run_host_program(
        {{"sh", "-c", "touch started; while [ ! -e typed ]; do sleep 0.01; done; echo ran"}}).started;
    typist.join();
    EXPECT_TRUE(ran);
    EXPECT_EQ(con::KBHIT(), 0);
    EXPECT_EQ(row(1), "before");
    EXPECT_EQ(row(2), "ran");
    push_key(SDL_SCANCODE_C);
    EXPECT_EQ(con::GETCH(), 'c');
    EXPECT_FALSE(con::run_host_program({{"/nonexistent/program"}}).started);
}

// The program has ended: the window waits for what ends it, sent a while
// after the wait began; keys typed before (the Esc that ended the program)
// do not end it.
TEST_F(WindowFlow, TheLastScreenStaysUntilAKeyOrTheCloseButton) {
    const std::function<void()> ends[] = {[] { push_key(SDL_SCANCODE_SPACE); }, push_close};
    for (const auto& end : ends) {
        push_key(SDL_SCANCODE_ESCAPE);
        EXPECT_EQ(qx::MAIN(), 0);
        std::atomic<bool> sent{false};
        std::thread user([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            sent = true;
            end();
        });
        window->finish(con::model());
        EXPECT_TRUE(sent);
        user.join();
        EXPECT_EQ(row(1), "Quarrix Loader, exitted.");
    }
}

// A window closed while the program ran has nothing left to wait for.
TEST_F(WindowFlow, AClosedWindowEndsAtOnce) {
    push_close();
    EXPECT_EQ(qx::MAIN(), 0);
    window->finish(con::model());
}

TEST_F(WindowFlow, AProgramInheritsNoDescriptorOfTheWindow) {
    ASSERT_TRUE(con::run_host_program({qxtest::LIST_DESCRIPTORS}).started);
    EXPECT_EQ(qxtest::listed_descriptors(row(1)), qxtest::inheritable_descriptors());
}

// The runner that waits for the program is a thread that blocks every
// signal; the program it starts must still end on Ctrl+C.
TEST_F(WindowFlow, AProgramStillEndsOnCtrlC) {
    const con::ProgramEnd end = con::run_host_program({{"sh", "-c", "kill -INT $$; exit 7"}});
    ASSERT_TRUE(end.started);
    ASSERT_TRUE(WIFSIGNALED(end.wait_status)) << "exit status " << WEXITSTATUS(end.wait_status);
    EXPECT_EQ(WTERMSIG(end.wait_status), SIGINT);
}

// SDL has a limited number of events to register; a window that got none
// must still see its program end. A late event from the test wakes a
// window that waits for ever, so that the test fails rather than hangs.
TEST_F(WindowFlow, AProgramEndIsSeenWithNoEventToBeWokenBy) {
    con::attach(nullptr);
    window.reset();
    while (SDL_RegisterEvents(1) != static_cast<Uint32>(-1)) {
    }
    open(736, 416);
    con::attach(window.get());
    std::atomic<bool> ended{false}, woken{false};
    std::thread rescue([&] {
        for (int i = 0; i < 3000 && !ended; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (ended) return;
        woken = true;
        SDL_Event e{};
        e.type = SDL_USEREVENT;
        SDL_PushEvent(&e);
    });
    EXPECT_TRUE(con::run_host_program({{"true"}}).started);
    ended = true;
    rescue.join();
    EXPECT_FALSE(woken) << "the window waited until woken from outside";
}

}  // namespace

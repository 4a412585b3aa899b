/*
 * Console services are called as a program would call them, and their effects are read back from
 * the screen model, the registers, the child's output or the backend's record. Tones, cursor and
 * video settings come first, then shell commands and host programs. COMSPEC, QX_PROBE and the
 * interpreter belong to the whole process, not to the fixture, so the tests that set them clear
 * them again before they end.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/host_program.h"
#include "console/interpreter.h"
#include "console/screen_record_format.h"
#include "support/console_fixture.h"
#include "support/descriptors.h"

namespace {

using Services = qxtest::ConsoleTest;

TEST_F(Services, TonesLastFromSoundToNosound) {
    con::SOUND(200);
    con::DELAY(30);
    con::NOSOUND();
    // The PC's timer divides about 1,193,180 Hz by a 16-bit count. 18 Hz would need about 66,288,
    // above the limit of 65,535; 19 Hz needs about 62,799 and fits.
    con::SOUND(18);  // too low for the timer: silence
    con::DELAY(3);
    con::NOSOUND();
    con::NOSOUND();
    con::SOUND(900);
    con::DELAY(1);
    con::NOSOUND();
    const std::vector<con::Tone> expected{{200, 30}, {900, 1}};
    EXPECT_EQ(backend.tones(), expected);
}

TEST_F(Services, CursorShapesAndPlaceThroughTheBios) {
    con::_SETCURSORTYPE(con::NOCURSOR);
    EXPECT_FALSE(con::model().cursor_visible());
    con::_SETCURSORTYPE(con::SOLIDCURSOR);
    EXPECT_TRUE(con::model().cursor_visible());
    EXPECT_TRUE(con::model().cursor_block());
    con::_SETCURSORTYPE(con::NORMALCURSOR);
    EXPECT_FALSE(con::model().cursor_block());

    con::Registers r{};
    r.h.ah = 0x02;
    // The BIOS counts rows and columns from 0, WHEREX and WHEREY from 1: row 24, column 79 reads
    // back as DX 0x184F and as place 80, 25.
    r.h.dh = 24;
    r.h.dl = 79;
    con::INT86(0x10, &r, &r);
    r.h.ah = 0x01;
    r.x.cx = 0x000D;
    con::INT86(0x10, &r, &r);
    // Cleared so that the CX and DX checked below come from the call and not from the values
    // loaded above.
    r = {};
    r.h.ah = 0x03;
    con::INT86(0x10, &r, &r);
    EXPECT_EQ(r.x.dx, 0x184F);
    EXPECT_EQ(r.x.cx, 0x000D);
    EXPECT_EQ(con::WHEREX(), 80);
    EXPECT_EQ(con::WHEREY(), 25);

    r.h.ah = 0x0F;
    con::INT86(0x10, &r, &r);
    EXPECT_EQ(r.h.al, 3);
    EXPECT_EQ(r.h.ah, 80);
    r.h.ah = 0x0B;
    r.h.bh = 0;
    r.h.bl = 4;
    con::INT86(0x10, &r, &r);
    EXPECT_EQ(con::model().border, 4);
}

// INT 10h AX=1003h: BL 0 bright backgrounds, BL 1 blink; the record says so.
TEST_F(Services, BlinkOrBrightBackgroundsThroughTheBios) {
    con::Registers r{};
    const auto toggle = [&r](unsigned char bl) {
        // Loaded anew for each call, because the same structure also receives the results.
        r.x.ax = 0x1003;
        r.h.bl = bl;
        con::INT86(0x10, &r, &r);
    };
    EXPECT_FALSE(con::model().bright_backgrounds);
    toggle(0);
    EXPECT_TRUE(con::model().bright_backgrounds);
    EXPECT_NE(con::screen_record(con::model(), {}, {}).find("# size 80 25\n# ice\n# screen\n"), std::string::npos);
    toggle(7);  // no such setting: nothing changes
    EXPECT_TRUE(con::model().bright_backgrounds);
    toggle(1);
    EXPECT_FALSE(con::model().bright_backgrounds);
    EXPECT_EQ(con::screen_record(con::model(), {}, {}).find("# ice"), std::string::npos);
}

// The letters' width in dots: 9 as the VGA's text mode starts, 8 or 9 on
// request, any other width ignored.
TEST_F(Services, LetterWidthIsEightOrNineDots) {
    EXPECT_EQ(con::model().letter_width, 9);
    // The pairs build on one another: 0 and 16 keep the 8 set just before them, and -8 keeps the
    // 9, so their order matters.
    for (const auto& [asked, kept] : {std::pair{8, 8}, {0, 8}, {16, 8}, {9, 9}, {-8, 9}}) {
        con::set_letter_width(asked);
        EXPECT_EQ(con::model().letter_width, kept) << asked;
    }
}

TEST(MonochromeConsole, ReportsModeSevenAndItsCursorLines) {
    con::HeadlessBackend mono(true);
    con::attach(&mono, mono.monochrome());
    con::Registers r{};
    r.h.ah = 0x0F;
    con::INT86(0x10, &r, &r);
    EXPECT_EQ(r.h.al, 7);
    con::_SETCURSORTYPE(con::NORMALCURSOR);
    EXPECT_EQ(con::model().cursor_shape, con::CURSOR_NORMAL_MONO);
    con::attach(nullptr);
}

// Lets the test tell a command that was refused from one that reached the interpreter, which the
// return value alone would not show.
int g_interpreted = 0;
int fake_interpreter(const char*) {
    ++g_interpreted;
    return 0;
}

TEST_F(Services, SystemRunsThroughComspecOrTheInterpreter) {
    // A COMSPEC inherited from the environment would be run instead of the interpreter.
    unsetenv("COMSPEC");
    con::set_interpreter(fake_interpreter);
    EXPECT_EQ(con::SYSTEM(std::string(123, 'x').c_str()), 0);
    // With "/c " in front, 123 characters make 126. One more is refused before the interpreter is
    // called, so the count stays at 1.
    EXPECT_EQ(con::SYSTEM(std::string(124, 'x').c_str()), -1) << "longer than a command line can be";
    EXPECT_EQ(g_interpreted, 1);
    // A command that failed (a directory that exists, say) still ran.
    con::set_interpreter([](const char*) { return -1; });
    EXPECT_EQ(con::SYSTEM("MD X"), 0);
    con::set_interpreter(nullptr);
    EXPECT_EQ(con::SYSTEM("MD X"), -1) << "no interpreter to run it";

    // echo prints its arguments, so the screen shows the very command line that was passed on.
    setenv("COMSPEC", "/bin/echo", 1);
    con::GOTOXY(1, 3);
    EXPECT_EQ(con::SYSTEM("MD X"), 0);
    EXPECT_EQ(row_bytes(3, 1, 7), "/c MD X") << "the output lands at the cursor";
    setenv("COMSPEC", "/nonexistent/shell", 1);
    EXPECT_EQ(con::SYSTEM("DIR"), -1);
    unsetenv("COMSPEC");
    con::set_interpreter(nullptr);
    // Commands that could not be run are recorded too, but the one of 124 characters is not. The
    // three MD X are the failing interpreter, the missing interpreter and echo.
    const std::vector<std::string> lines{std::string(123, 'x'), "MD X", "MD X", "MD X", "DIR"};
    EXPECT_EQ(backend.commands(), lines);
}

TEST_F(Services, AProgramInheritsNoDescriptorOfTheConsoles) {
    // The child lists the descriptors it finds open. One leaked by the console would make its list
    // differ from what this process means to pass on.
    ASSERT_TRUE(con::run_host_program({qxtest::LIST_DESCRIPTORS}).started);
    EXPECT_EQ(qxtest::listed_descriptors(row_bytes(1, 1, 80)), qxtest::inheritable_descriptors());
}

// A run sent to a file writes there and not on the screen, sees the settings
// it was given over the inherited ones, and tells how it ended.
TEST_F(Services, ARunGoesWhereItsToldAndSaysHowItEnded) {
    setenv("QX_PROBE", "inherited", 1);
    // Closed on exec under its own number, so the child can write to it only because the run makes
    // it the child's output.
    const int log = memfd_create("log", MFD_CLOEXEC);
    ASSERT_GE(log, 0);
    const con::ProgramEnd exited =
        con::run_host_program({{"sh", "-c", "echo \"$QX_PROBE\"; exit 3"}, log, {"QX_PROBE=given"}});
    EXPECT_TRUE(exited.started);
    ASSERT_TRUE(WIFEXITED(exited.wait_status));
    EXPECT_EQ(WEXITSTATUS(exited.wait_status), 3);
    char logged[16] = {};
    // Reads from offset 0 wherever the child's writing left the file position; "given" and its
    // newline make 6 bytes. The last byte of the buffer stays zero to end the string.
    EXPECT_EQ(pread(log, logged, sizeof logged - 1, 0), 6);
    EXPECT_STREQ(logged, "given\n");
    EXPECT_EQ(row_bytes(1, 1, 10), std::string(10, ' ')) << "nothing on the screen";
    close(log);
    unsetenv("QX_PROBE");

    // $$ is the shell's own process number, so the shell dies by the signal and has no exit code.
    const con::ProgramEnd killed = con::run_host_program({{"sh", "-c", "kill -TERM $$"}});
    ASSERT_TRUE(WIFSIGNALED(killed.wait_status));
    EXPECT_EQ(WTERMSIG(killed.wait_status), SIGTERM);
    EXPECT_FALSE(con::run_host_program({{"/nonexistent/program"}}).started);
}

}  // namespace

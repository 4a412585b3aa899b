/*
 * Runs the installer against a headless console and temporary drives, then checks the screen, the
 * DOS commands it issued and the files that arrived. Keys are queued before INSTALL or MAIN is
 * called, because the code under test reads them as it goes and con::KeysExhausted is thrown once
 * it wants one more. Commands go to the built-in interpreter set by the fixture, or to a shell
 * script named in COMSPEC where a test needs a command to die by a signal. The last tests follow
 * such a signal back to the installer and the menu.
 */
#include <csignal>
#include <string>
#include <vector>

#include "console/attach.h"
#include "console/interpreter.h"
#include "console/console.h"
#include "console/keys.h"
#include "dos/interpreter.h"
#include "loader/install.h"
#include "loader/menu.h"
#include "sandbox.h"
#include "support/floppy_image.h"

namespace {

namespace key = con::key;
using qxtest::read_file;

class Installer : public qxtest::Sandbox {
protected:
    void SetUp() override {
        Sandbox::SetUp();
        con::set_interpreter(dos::run_builtin_command);
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp, so the interpreter is gone before the sandbox it
        // works on.
        con::set_interpreter(nullptr);
        Sandbox::TearDown();
    }

    // Types text into the field (after emptying it with Esc) and presses Enter.
    void install_typing(const std::string& text) {
        // Esc must come first: the field opens with C:\QUARRX in it, and the text would otherwise
        // not stand alone.
        keys({key::ESC});
        backend.add_text(text);
        keys({key::ENTER});
        qx::INSTALL();
    }

    // The screen's rows down to the last one written, trailing blanks cut.
    static std::vector<std::string> rows_written() {
        std::vector<std::string> rows;
        for (int y = 1; y <= con::SCREEN_ROWS; ++y) rows.push_back(row(y));
        while (!rows.empty() && rows.back().empty()) rows.pop_back();
        return rows;
    }

    std::vector<std::string> commands() const { return backend.commands(); }
};

TEST_F(Installer, AsksForThePathInABoxOverTheTitleScreen) {
    qx::DRAW_SCREEN1();
    // With no key queued, INSTALL stops at its first wait for one, which leaves the box on the
    // screen to be looked at.
    EXPECT_THROW(qx::INSTALL(), con::KeysExhausted);

    EXPECT_EQ(row_text(12, 5, 70), "┌" + std::string() + [] {
        // The line character takes several bytes in UTF-8, so std::string(count, char) cannot
        // repeat it. The width adds up as 1 + 19 + 31 + 18 + 1 = 70, columns 5 to 74.
        std::string s;
        for (int i = 0; i < 19; ++i) s += "─";
        s += "┤ Enter path to install to... ├";
        for (int i = 0; i < 18; ++i) s += "─";
        return s;
    }() + "┐");
    EXPECT_EQ(row_text(13, 5, 70), "│C:\\QUARRX" + std::string(59, '_') + "│");
    EXPECT_EQ(row_text(14, 5, 1), "└");
    EXPECT_EQ(row_text(14, 74, 1), "┘");
    for (int x : {5, 25, 40, 55, 74}) EXPECT_EQ(attr_at(x, 12), 0x0Fu) << x;
    EXPECT_EQ(attr_at(6, 13), 0x0Fu);
    // The text starts in column 6, just inside the frame, and the nine characters of C:\QUARRX put
    // the cursor at 6 + 9 = 15.
    EXPECT_EQ(con::model().cur_x, 15);
    EXPECT_EQ(con::model().cur_y, 13);
    EXPECT_EQ(row(2).find("-=[ Quarrix ]=-") != std::string::npos, true) << "the title screen stays";
    EXPECT_EQ(row(20).find("Thank you for buying Quarrix") != std::string::npos, true);
    EXPECT_TRUE(commands().empty());
}

TEST_F(Installer, DefaultPathInstallsBothFiles) {
    keys({key::ENTER});
    qx::INSTALL();

    EXPECT_EQ(commands(), (std::vector<std::string>{"MD C:\\QUARRX", "COPY QUARRX\\QUARRX.EXE C:\\QUARRX",
                                                    "COPY README.DOC C:\\QUARRX"}));
    EXPECT_EQ(read_file(drive_c / "QUARRX" / "QUARRX.EXE"), qxtest::GAME);
    EXPECT_EQ(read_file(drive_c / "QUARRX" / "README.DOC"), qxtest::README);
    // MD says nothing when it succeeds, so the first copy is reported on row 4. A failed MD adds a
    // row there and moves everything after it down by one, which is why other tests find the same
    // lines one row lower.
    const std::vector<std::string> expected{
        "Installing Quarrix to:",
        "[C:\\QUARRX]",
        "",
        "Copying QUARRX.EXE...          1 file(s) copied",
        "",
        "Copying README.DOC...          1 file(s) copied",
        "",
        "",
        "Install complete.",
        "To run; change to the directory by typing:",
        "C:",
        "CD \\QUARRX",
        "To run the game, type:",
        "QUARRX",
        "",
        "",
        "Enjoy the game!",
    };
    EXPECT_EQ(rows_written(), expected);
    struct Colour { int row; unsigned attr; };
    for (const Colour c : {Colour{1, 0x0F}, {9, 0x0A}, {10, 0x0F}, {11, 0x02}, {12, 0x02}, {13, 0x0F},
                           {14, 0x02}, {17, 0x0F}})
        EXPECT_EQ(attr_at(1, c.row), c.attr) << "row " << c.row;
    EXPECT_EQ(con::model().cur_x, 1);
    EXPECT_EQ(con::model().cur_y, 18);
}

TEST_F(Installer, TypedPathIsUpperCasedAndLosesOneTrailingBackslash) {
    // The drive line is cut from the front of the path and the CD line from the rest: D:\GAMES
    // gives D: and CD \GAMES.
    install_typing("d:\\games\\");
    EXPECT_EQ(commands().front(), "MD D:\\GAMES");
    EXPECT_EQ(row(2), "[D:\\GAMES]");
    EXPECT_EQ(row(11), "D:");
    EXPECT_EQ(row(12), "CD \\GAMES");
    EXPECT_EQ(read_file(drive_d / "GAMES" / "README.DOC"), qxtest::README);
    EXPECT_EQ(read_file(drive_d / "GAMES" / "QUARRX.EXE"), qxtest::GAME);
}

TEST_F(Installer, OnlyTheLastOfTwoTrailingBackslashesGoes) {
    // The literal ends in two real backslashes; one is cut and the other goes into the commands
    // and the CD line as it is.
    install_typing("C:\\GAMES\\\\");
    EXPECT_EQ(commands(), (std::vector<std::string>{"MD C:\\GAMES\\", "COPY QUARRX\\QUARRX.EXE C:\\GAMES\\",
                                                    "COPY README.DOC C:\\GAMES\\"}));
    EXPECT_EQ(row(2), "[C:\\GAMES\\]");
    EXPECT_EQ(row(12), "CD \\GAMES\\");
    EXPECT_EQ(read_file(drive_c / "GAMES" / "README.DOC"), qxtest::README);
}

TEST_F(Installer, DriveRootBecomesTheBareDrive) {
    install_typing("D:\\");
    EXPECT_EQ(commands(), (std::vector<std::string>{"MD D:", "COPY QUARRX\\QUARRX.EXE D:", "COPY README.DOC D:"}));
    // D: alone names a directory that exists already, so MD fails, yet the copies go on and land
    // in the drive's root.
    EXPECT_EQ(row(4), "Unable to create directory");
    EXPECT_EQ(row(5), "Copying QUARRX.EXE...          1 file(s) copied");
    EXPECT_EQ(row(12), "D:");
    // Nothing is left of the path after the drive, so only CD and a blank are printed. row() cuts
    // trailing blanks, hence the whole row is compared here and the blank's colour below.
    EXPECT_EQ(row_bytes(13, 1, 80), "CD" + std::string(78, ' '));
    EXPECT_EQ(attr_at(3, 13), 0x02u) << "the blank after CD is written";
    // The usual end is row 18, plus one for MD's message; a CD line that wrapped would make it 20.
    EXPECT_EQ(con::model().cur_y, 19) << "no more than one line for CD";
    EXPECT_EQ(read_file(drive_d / "README.DOC"), qxtest::README);
}

TEST_F(Installer, PathsWithoutADriveOrEmpty) {
    struct Case {
        const char* typed;
        std::vector<std::string> lines;
        const char* cd_line;
    };
    const Case cases[] = {
        {"\\GAMES", {"MD \\GAMES", "COPY QUARRX\\QUARRX.EXE \\GAMES", "COPY README.DOC \\GAMES"}, "CD \\GAMES"},
        {"", {"MD ", "COPY QUARRX\\QUARRX.EXE ", "COPY README.DOC "}, "CD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The backend gathers commands as it goes, so each case starts with a fresh one, or the
        // second would also see the first's.
        backend = con::HeadlessBackend();
        con::attach(&backend);
        install_typing(c.typed);
        EXPECT_EQ(commands(), c.lines);
        const std::vector<std::string> rows = rows_written();
        ASSERT_GE(rows.size(), 7u);
        // Counted from the end, so that whatever MD and COPY said higher up does not matter. The
        // closing block is seven rows without a drive line; with one, this text would be eighth
        // from the end.
        EXPECT_EQ(rows[rows.size() - 7], "To run; change to the directory by typing:") << "no drive line";
        EXPECT_EQ(rows[rows.size() - 6], c.cd_line);
    }
}

TEST_F(Installer, UnsafePathIsRefusedAndStaysForEditing) {
    const std::string refused = "<>|\"*?;,=+[] \t\a";
    for (const char bad : refused) {
        SCOPED_TRACE(static_cast<int>(bad));
        con::attach(&backend);
        // The backend is kept from one character to the next and its tones pile up, so only those
        // added after this point may count.
        const std::size_t tones_before = backend.tones().size();
        keys({key::ESC});
        backend.add_text(std::string("c:\\a") + bad + "b");
        keys({key::ENTER});
        EXPECT_THROW(qx::INSTALL(), con::KeysExhausted);  // waiting in the field again
        EXPECT_TRUE(commands().empty());
        const auto& tones = backend.tones();
        ASSERT_GE(tones.size(), tones_before + 2);
        EXPECT_EQ(tones.back(), (con::Tone{200, 30})) << "the refusal beep after Enter's click";
        EXPECT_EQ(tones[tones.size() - 2], (con::Tone{900, 1}));
        // Six cells hold C:\A, the refused character and B. The fifth is not compared, as a tab or
        // bell has no plain look of its own; the cursor is then at 6 + 6 = 12.
        const std::string shown = row_bytes(13, 6, 6);
        EXPECT_EQ(shown.substr(0, 4), "C:\\A");
        EXPECT_EQ(shown.substr(5), "B");
        EXPECT_EQ(con::model().cur_x, 12) << "the cursor after the text, as typed";
    }
}

TEST_F(Installer, RefusedPathCanBeMendedAndInstalled) {
    keys({key::ESC});
    backend.add_text("d:\\ga*mes");
    // After the refusal the cursor is still behind the last letter. Three steps left pass s, e and
    // m, so Backspace takes out the star and leaves d:\games.
    keys({key::ENTER, key::LEFT, key::LEFT, key::LEFT, key::BACKSPACE, key::ENTER});
    qx::INSTALL();
    EXPECT_EQ(commands().front(), "MD D:\\GAMES");
    EXPECT_EQ(read_file(drive_d / "GAMES" / "README.DOC"), qxtest::README);
}

TEST_F(Installer, CopyingOverAnEarlierInstallation) {
    qxtest::fs::create_directories(drive_c / "quarrx");
    qxtest::write_file(drive_c / "quarrx" / "readme.doc", "old text");
    keys({key::ENTER});
    qx::INSTALL();
    // The lower-case quarrx on the host counts as C:\QUARRX, so MD fails and no second directory
    // appears beside it. The old readme.doc is likewise overwritten under its own spelling.
    EXPECT_EQ(row(4), "Unable to create directory");
    EXPECT_EQ(row(5), "Copying QUARRX.EXE...          1 file(s) copied");
    EXPECT_EQ(row(7), "Copying README.DOC...          1 file(s) copied");
    EXPECT_EQ(qxtest::names_in(drive_c / "quarrx"), (std::vector<std::string>{"QUARRX.EXE", "readme.doc"}));
    EXPECT_EQ(read_file(drive_c / "quarrx" / "readme.doc"), qxtest::README);
}

TEST_F(Installer, MissingSourceStillCompletes) {
    qxtest::fs::remove(disk / "README.DOC");
    keys({key::ENTER});
    qx::INSTALL();
    // COPY's error runs on behind the installer's own text, and its count takes a row more, so
    // "Install complete." moves from row 9 to row 10.
    EXPECT_EQ(row(6), "Copying README.DOC...  File not found - README.DOC");
    EXPECT_EQ(row(7), "        0 file(s) copied");
    EXPECT_EQ(row(10), "Install complete.");
    EXPECT_EQ(qxtest::names_in(drive_c / "QUARRX"), std::vector<std::string>{"QUARRX.EXE"});
}

TEST_F(Installer, UnmappedDrive) {
    install_typing("e:\\games");
    // The installer does not stop at a failed command: MD and both copies each report the drive,
    // and the closing instructions still follow.
    EXPECT_EQ(row(4), dos::INVALID_DRIVE);
    EXPECT_EQ(row(5), std::string("Copying QUARRX.EXE...  ") + dos::INVALID_DRIVE);
    EXPECT_EQ(row(7), std::string("Copying README.DOC...  ") + dos::INVALID_DRIVE);
    EXPECT_EQ(row(10), "Install complete.");
    EXPECT_EQ(row(12), "E:");
    EXPECT_EQ(row(13), "CD \\GAMES");
}

// Onto a floppy image the copies could not be made, and "Install complete."
// would not be true.
TEST_F(Installer, OntoAFloppyImageIsRefusedInOneLine) {
    if (const std::string why = qxtest::cannot_make_images(); !why.empty()) GTEST_SKIP() << why;
    const qxtest::fs::path image = root / "c.img";
    ASSERT_EQ(qxtest::make_image(image, {}, root), "");
    save_env("QX_DRIVE_C", image.c_str());
    // Two steps down and Enter choose the install entry; the last Enter accepts C:\QUARRX, whose
    // drive is now the image.
    keys({key::DOWN, key::DOWN, key::ENTER, key::ENTER});
    EXPECT_EQ(qx::MAIN(), 1);
    EXPECT_TRUE(commands().empty());
    // The image's path makes the message too long for one row, so its two rows are joined before
    // comparing.
    EXPECT_EQ(row(1) + row(2),
              "Cannot install to C:\\QUARRX: drive C: is a floppy image (" + image.string() + "), which is only read");
    for (int y = 3; y <= con::SCREEN_ROWS; ++y) EXPECT_EQ(row(y), "") << y;
    EXPECT_EQ(con::WHEREY(), 3);
}

TEST_F(Installer, ThirdMenuEntryInstallsAndEndsWithStatusZero) {
    keys({key::DOWN, key::DOWN, key::ENTER});
    // The literal is split because a hex escape takes in every hex digit after it: unsplit, the c
    // of c: would become part of the Esc character.
    backend.add_text("\x1b" "c:\\q2");
    keys({key::ENTER});
    EXPECT_EQ(qx::MAIN(), 0);
    EXPECT_EQ(backend.keys_left(), 0u);
    EXPECT_EQ(read_file(drive_c / "Q2" / "QUARRX.EXE"), qxtest::GAME);
    EXPECT_EQ(row(17), "Enjoy the game!");
}

// A command interpreter that ends by sig when it is handed a line starting
// with `word`, as one does when the user interrupts it; other lines it notes.
void interpreter_ending_by(const qxtest::fs::path& script, const char* word, int sig) {
    // The command line arrives as the script's second argument. It is noted before the kill, so
    // the line that ends the script is in the .lines file too.
    qxtest::write_file(script, "#!/bin/sh\necho \"$2\" >> \"$0.lines\"\ncase \"$2\" in \"" + std::string(word) +
                                   "\"*) kill -" + std::to_string(sig) + " $$;; esac\n");
    qxtest::fs::permissions(script, qxtest::fs::perms::owner_all);
}

TEST_F(Installer, AnInterruptedCommandStopsTheInstallAsTheSignalWould) {
    struct Case {
        int sig;
        bool stops;
    };
    // Only the signals of the interrupt keys stop a script; a command that
    // was killed otherwise is one that failed.
    for (const Case c : {Case{SIGINT, true}, Case{SIGQUIT, true}, Case{SIGTERM, false}}) {
        SCOPED_TRACE(c.sig);
        // One script for each signal, so each has its own .lines file and no pass sees the lines
        // of another.
        const qxtest::fs::path comspec = root / ("comspec" + std::to_string(c.sig));
        // The word matches the first copy but neither MD nor the README copy, so the noted lines
        // show whether the install went on after the signal.
        interpreter_ending_by(comspec, "COPY QUARRX", c.sig);
        save_env("COMSPEC", comspec.c_str());
        keys({key::ENTER});
        std::string lines = "MD C:\\QUARRX\nCOPY QUARRX\\QUARRX.EXE C:\\QUARRX\n";
        if (c.stops) {
            try {
                qx::INSTALL();
                ADD_FAILURE() << "the install went on";
            } catch (const con::EndNow& e) {
                EXPECT_EQ(e.signal, c.sig);
                // The shell's convention for a death by signal: SIGINT is 2, which gives 130.
                EXPECT_EQ(e.status, 128 + c.sig);
            }
        } else {
            qx::INSTALL();
            lines += "COPY README.DOC C:\\QUARRX\n";
        }
        EXPECT_EQ(read_file(comspec.string() + ".lines"), lines);
        // SIGTERM comes last on purpose of the check: the SIGQUIT told in the pass before must
        // have been cleared by the later commands.
        EXPECT_EQ(con::command_interrupt(), c.stops ? c.sig : 0);
    }
}

TEST_F(Installer, AGameEndedByAnInterruptGivesTheMenuBackAfresh) {
    const qxtest::fs::path comspec = root / "comspec";
    interpreter_ending_by(comspec, "QUARRX", SIGINT);
    save_env("COMSPEC", comspec.c_str());
    // Enter starts the game and Esc leaves the menu. That no key is left over shows the menu came
    // back and read the second one.
    keys({key::ENTER, key::ESC});
    EXPECT_EQ(qx::MAIN(), 0);
    EXPECT_EQ(backend.keys_left(), 0u);
    EXPECT_EQ(read_file(comspec.string() + ".lines"), "QUARRX\\QUARRX.EXE\n");
    EXPECT_EQ(con::command_interrupt(), SIGINT);
}

// The same through the built-in interpreter, whose answer says only that the
// line ran: only the interrupt keys' signals count.
TEST_F(Installer, AGameTheBuiltInInterpreterRanTellsItsInterrupt) {
    struct Case {
        int sig;
        int told;
    };
    for (const Case c : {Case{SIGINT, SIGINT}, Case{SIGQUIT, SIGQUIT}, Case{SIGTERM, 0}}) {
        SCOPED_TRACE(c.sig);
        qxtest::write_file(disk / "QUARRX" / "QUARRX.EXE", "#!/bin/sh\nkill -" + std::to_string(c.sig) + " $$\n");
        // The answer is 0 for all three signals, so it cannot tell an interrupt;
        // command_interrupt() is what has to.
        EXPECT_EQ(dos::run_builtin_command("QUARRX\\QUARRX.EXE"), 0);
        keys({key::ENTER, key::ESC});
        EXPECT_EQ(qx::MAIN(), 0);
        EXPECT_EQ(backend.keys_left(), 0u);
        EXPECT_EQ(con::command_interrupt(), c.told);
    }
}

}  // namespace

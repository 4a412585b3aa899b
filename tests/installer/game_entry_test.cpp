// After an install, the desktop entry that plays the installed copy through
// qx-dos: written only where qx-dos can run it, and the screen unchanged.
#include <string>
#include <vector>

#include "console/console.h"
#include "console/interpreter.h"
#include "console/keys.h"
#include "dos/interpreter.h"
#include "loader/desktop_entry.h"
#include "loader/game_entry.h"
#include "loader/install.h"
#include "sandbox.h"

namespace {

namespace fs = qxtest::fs;
namespace key = con::key;

const char kDosGame[] = "MZ\x90 a DOS program";

class GameEntry : public qxtest::Sandbox {
  protected:
    void SetUp() override {
        Sandbox::SetUp();
        // The console keeps one interpreter for all tests, so TearDown takes it out again before
        // the sandbox is torn down.
        con::set_interpreter(dos::run_builtin_command);
        qxtest::write_file(disk / "QUARRX" / "QUARRX.EXE", kDosGame);
        fs::permissions(disk / "QUARRX" / "QUARRX.EXE", fs::perms::owner_read | fs::perms::owner_write);
    }
    void TearDown() override {
        con::set_interpreter(nullptr);
        Sandbox::TearDown();
    }
    // Every key is queued first, because INSTALL reads them while it runs: Esc, then the path
    // typed, then Enter.
    void install_to(const std::string& typed) {
        keys({key::ESC});
        backend.add_text(typed);
        keys({key::ENTER});
        qx::INSTALL();
    }
    fs::path entry() const {
        return root / "data" / "applications" / "org.example.quarrix_loader.game.desktop";
    }

    // The entry's value for key, or "(none)".
    std::string value(const std::string& key) const {
        const std::string text = qxtest::read_file(entry());
        // The newline in front pins the key to the start of a line; otherwise Exec would be found
        // inside TryExec. The value starts after that newline, the key and the =, hence the + 2.
        const auto at = text.find("\n" + key + "=");
        if (at == std::string::npos) return "(none)";
        const auto start = at + key.size() + 2;
        return text.substr(start, text.find('\n', start) - start);
    }
};

TEST_F(GameEntry, AnInstalledDosGameGetsAnEntryThatRunsItFromItsDirectory) {
    install_to("c:\\quarrx");
    ASSERT_TRUE(fs::exists(entry()));
    // rfind with position 0 can match only at the start, so this compares the first three lines.
    EXPECT_EQ(qxtest::read_file(entry()).rfind("[Desktop Entry]\nType=Application\nName=Quarrix\n", 0), 0u);
    EXPECT_EQ(value("Path"), (drive_c / "QUARRX").string());
    // The text is C:\QUARRX with its backslash doubled, as it stands in the file.
    EXPECT_EQ(value("Comment"), "Quarrix as installed in C:\\\\QUARRX, in DOSBox");
    EXPECT_EQ(value("Categories"), "Game;");
    EXPECT_EQ(value("Terminal"), "false");
    EXPECT_EQ(value("Icon"), "org.example.quarrix_loader") << "the loader's, drawn from the title screen";
    // qx-dos, beside the running program when it is there, with the line the
    // screen says to type.
    const std::string program = value("TryExec");
    EXPECT_EQ(value("Exec"), program + " QUARRX");
    EXPECT_EQ(fs::path(program).filename(), "qx-dos");
    // The closing screen is the disk's, word for word.
    EXPECT_EQ(row(12), "CD \\QUARRX");
    EXPECT_EQ(row(14), "QUARRX");
    EXPECT_EQ(row(17), "Enjoy the game!");
    EXPECT_EQ(row(18), "");

    // Installed again elsewhere, the one entry follows the copy.
    fs::create_directories(root / "my games");
    // D: is a directory with a blank in its name; Path holds it without quotes, and the lower-case
    // q becomes Q on the host.
    save_env("QX_DRIVE_D", (root / "my games").c_str());
    install_to("d:\\q");
    EXPECT_EQ(value("Path"), (root / "my games" / "Q").string());
    EXPECT_EQ(qxtest::names_in(entry().parent_path()), std::vector<std::string>{entry().filename()});
}

TEST_F(GameEntry, NoEntryWhereQxDosCouldNotRunTheCopy) {
    struct Case {
        const char* what;
        const char* typed;
        std::string game;  // "" keeps the DOS game
        bool without_readme;
    };
    // Each row takes away one thing an entry needs, while the install itself still runs to its
    // closing screen.
    const Case cases[] = {
        {"a host program, which DOSBox cannot run", "C:\\QUARRX", qxtest::GAME, false},
        {"README.DOC not copied", "C:\\QUARRX", "", true},
        {"a drive that is not there", "E:\\QUARRX", "", false},
        {"a directory DOSBox has no DOS name for", "C:\\LONGERTHAN8", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.game.empty()) {
            qxtest::write_file(disk / "QUARRX" / "QUARRX.EXE", c.game);
            fs::permissions(disk / "QUARRX" / "QUARRX.EXE", fs::perms::owner_all);
        }
        if (c.without_readme) fs::remove(disk / "README.DOC");
        install_to(c.typed);
        bool ended = false;
        // Any row will do, so the check does not depend on how many lines the install printed
        // before.
        for (int y = 1; y <= con::SCREEN_ROWS; ++y) ended = ended || row(y) == "Enjoy the game!";
        EXPECT_TRUE(ended) << "the install ran to its end";
        EXPECT_FALSE(fs::exists(entry()));
        // The rows share one sandbox: the game, README.DOC and an empty C: are put back, so no row
        // meets the copy or the gap left by the one before.
        qxtest::write_file(disk / "QUARRX" / "QUARRX.EXE", kDosGame);
        qxtest::write_file(disk / "README.DOC", qxtest::README);
        fs::remove_all(drive_c);
        fs::create_directories(drive_c);
    }
}

TEST(DesktopEntryText, ValuesAndExecArgumentsAreEscapedAsTheFormatReads) {
    // exec_argument quotes and escapes first, then desktop_value escapes the result again: the one
    // backslash of C:\QUARRX becomes two inside quotes, then four. A % only doubles. The leading
    // blank turns into \s as a value, but as an argument the quote comes first and the blank
    // stays.
    const struct {
        std::string_view raw;
        std::string value;  // of the raw text
        std::string exec;   // of the raw text as an Exec argument, then as a value
    } cases[] = {
        {"/usr/games/qx-dos", "/usr/games/qx-dos", "/usr/games/qx-dos"},
        {"/home/a b/qx-dos", "/home/a b/qx-dos", "\"/home/a b/qx-dos\""},
        {"C:\\QUARRX", "C:\\\\QUARRX", "\"C:\\\\\\\\QUARRX\""},
        {"/x/100%", "/x/100%", "/x/100%%"},
        {"/x/$HOME`\"", "/x/$HOME`\"", "\"/x/\\\\$HOME\\\\`\\\\\"\""},
        {" lead", "\\slead", "\" lead\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.raw));
        EXPECT_EQ(qx::desktop_value(c.raw), c.value);
        EXPECT_EQ(qx::desktop_value(qx::exec_argument(c.raw)), c.exec);
    }
    // Newline and tab give no value at all, so a caller must be ready for an empty optional.
    EXPECT_EQ(qx::desktop_value("two\nlines"), std::nullopt);
    EXPECT_EQ(qx::desktop_value("tab\there"), std::nullopt);
}

}  // namespace

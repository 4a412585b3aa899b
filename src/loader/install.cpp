/*
 * Asks for a target path, runs one MD and two COPY lines through the command interpreter and
 * prints how to start the game. The steps share INSTALL_PATH, which is edited in place, and
 * command, which holds the line being run. The path has to pass path_is_safe before any line is
 * formatted with it.
 */
#include "install.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/console.h"
#include "dos/drives.h"
#include "loader/beep.h"
#include "editgets/editgets.h"
#include "toolkit/draw.h"

namespace qx {

std::array<char, 80> INSTALL_PATH{};
std::array<char, 101> command{};

namespace {

// Fills the frame INSTALL draws, whose inner columns are 6 to 73. With its NUL the path takes 69
// of INSTALL_PATH's 80 bytes, and the longest line, 23 characters of COPY text and the path, takes
// 92 of command's 101.
constexpr int FIELD_LENGTH = 68;

// The path goes into command lines: a character that no DOS name may hold or
// that the interpreter reads as syntax would change what the lines do.
bool path_is_safe(const char* path) {
    // Read as unsigned, so codes of 80h and above are not negative and do not fall under the first
    // test.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(path); *p; ++p) {
        if (*p <= ' ' || *p == 0x7F || std::strchr("<>|\"*?;,=+[]", *p)) return false;
    }
    return true;
}

void edit_path() {
    unsigned char* field = reinterpret_cast<unsigned char*>(INSTALL_PATH.data());
    for (;;) {
        // A refused path stays in the field to be corrected.
        edit::EDITGETS(6, 13, field, FIELD_LENGTH, 0, 1);
        if (path_is_safe(INSTALL_PATH.data())) return;
        REFUSAL_BEEP();
    }
}

void drop_trailing_backslash() {
    const std::size_t len = std::strlen(INSTALL_PATH.data());
    if (len > 0 && INSTALL_PATH[len - 1] == '\\') INSTALL_PATH[len - 1] = '\0';
}

void run_with_path(const char* format) {
    std::snprintf(command.data(), command.size(), format, INSTALL_PATH.data());
    con::SYSTEM(command.data());
    // A command stopped by a signal leaves INSTALL by this throw, so no later step runs; signal 2
    // gives status 130.
    if (const int sig = con::command_interrupt()) throw con::EndNow{128 + sig, sig};
}

bool starts_with_drive(const char* path) {
    return std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

void print_hint() {
    const char* path = INSTALL_PATH.data();
    con::TEXTATTR(0x0F);
    con::CPRINTF("To run; change to the directory by typing:\r\n");
    con::TEXTATTR(0x02);
    // "C:\QUARRX" is printed as "C:" and "CD \QUARRX", since CD alone does not change the current
    // drive.
    if (starts_with_drive(path)) {
        con::CPRINTF("%c:\r\n", path[0]);
        path += 2;
    }
    con::CPRINTF("CD %s\r\n", path);
}

}  // namespace

int INSTALL() {
    std::snprintf(INSTALL_PATH.data(), INSTALL_PATH.size(), "C:\\QUARRX");

    con::TEXTATTR(0x02);
    tk::SMALL_WINDOW(5, 12, 70, 1, 15);
    tk::CENTER("\xB4 Enter path to install to... \xC3", 12);
    edit_path();
    drop_trailing_backslash();

    con::TEXTATTR(0x0F);
    con::CLRSCR();
    // A floppy image is only read: the copies would fail and "Install
    // complete." would not be true.
    if (const std::string why = dos::write_protected(INSTALL_PATH.data()); !why.empty()) {
        con::CPRINTF("Cannot install to %s: %s\r\n", INSTALL_PATH.data(), why.c_str());
        return 1;
    }
    con::CPRINTF("Installing Quarrix to:\r\n[%s]\r\n\n", INSTALL_PATH.data());
    run_with_path("MD %s");
    con::CPRINTF("Copying QUARRX.EXE...  ");
    run_with_path("COPY QUARRX\\QUARRX.EXE %s");
    con::CPRINTF("\r\nCopying README.DOC...  ");
    run_with_path("COPY README.DOC %s");

    con::TEXTATTR(0x0A);
    con::CPRINTF("\r\n\nInstall complete.\r\n");
    print_hint();
    con::TEXTATTR(0x0F);
    con::CPRINTF("To run the game, type:\r\n");
    con::TEXTATTR(0x02);
    con::CPRINTF("QUARRX\r\n\n\n");
    con::TEXTATTR(0x0F);
    con::CPRINTF("Enjoy the game!\r\n");
    return 0;
}

}  // namespace qx

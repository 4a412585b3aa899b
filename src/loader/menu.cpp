/*
 * Shows the title screen with a menu of three entries and carries out the choice. MAINLOOP() draws
 * the screen, menu_loop() turns keys into a Choice, and MAINLOOP() acts on it: the game and the
 * viewer lead back to a fresh menu, while quitting and installing end the loop with the program's
 * status. The boxes come from DRAW_SCREEN1(), the entries in them from menu_loop(), so the drawing
 * has to come first.
 */
#include "menu.h"

#include <cstdint>
#include <cstring>

#include "console/console.h"
#include "console/keys.h"
#include "loader/beep.h"
#include "loader/install.h"
#include "toolkit/draw.h"
#include "toolkit/keycode.h"
#include "vyk/view.h"

namespace qx {

namespace {

enum class Choice { Quit, Game, View, Install };

struct Entry {
    int row;
    const char* text;
};

constexpr Entry ENTRIES[] = {
    {11, "Run Quarrix from floppy"},
    {12, "Read the \"README.DOC\""},
    {13, "Install to hard drive"},
};

// Selections count from 1, so an entry's index is one less. LAST has to match the number of
// ENTRIES, and the choice made on Enter has to follow their order.
constexpr unsigned char FIRST = 1;
constexpr unsigned char LAST = 3;

// The menu loop over the drawn title screen; `a` is the selection.
Choice menu_loop() {
    unsigned char a = FIRST;
    for (;;) {
        // Each pass draws all the entries plain and then the selected one again in other colours,
        // which clears the old highlight without remembering where it was.
        con::TEXTBACKGROUND(4);
        con::TEXTCOLOR(15);
        // Keys move the selection freely and it is brought back here, before it serves as an
        // index: Up on 1 gives 0 and then 1 again, Down on 3 gives 4 and then 3, so the menu does
        // not wrap round.
        if (a < FIRST) a = FIRST;
        if (a > LAST) a = LAST;
        for (const Entry& e : ENTRIES) tk::CENTER(e.text, e.row);
        con::TEXTCOLOR(12);
        con::TEXTBACKGROUND(7);
        tk::CENTER(ENTRIES[a - 1].text, ENTRIES[a - 1].row);

        const std::uint16_t c = tk::GETKC();
        switch (c) {
            case con::key::ESC:
                return Choice::Quit;
            case con::key::ENTER:
            case con::key::SPACE:
                return a == 1 ? Choice::Game : a == 2 ? Choice::View : Choice::Install;
            // Left works as Up and Right as Down; the keypad's arrows have codes of their own.
            case con::key::KEYPAD_UP: case con::key::UP:
            case con::key::KEYPAD_LEFT: case con::key::LEFT:
                --a;
                break;
            case con::key::KEYPAD_RIGHT: case con::key::RIGHT:
            case con::key::KEYPAD_DOWN: case con::key::DOWN:
                ++a;
                break;
            default:
                REFUSAL_BEEP();
                break;
        }
    }
}

void run_game() {
    con::TEXTATTR(0x0F);
    con::CLRSCR();
    con::CPUTS("Running Quarrix\r\n");
    // The path is relative, so the game is sought below the current directory. The result is not
    // looked at: the menu comes back either way.
    con::SYSTEM("QUARRX\\QUARRX.EXE");
}

}  // namespace

void DRAW_SCREEN1() {
    // Set before CLRSCR(), which fills the screen with the current attribute.
    con::TEXTATTR(0x0F);
    con::CLRSCR();
    con::TEXTBACKGROUND(1);
    tk::SMALL_WINDOW(5, 1, 70, 3, 15);
    tk::CENTER("-=[ Quarrix ]=-", 2);
    con::TEXTCOLOR(10);
    tk::CENTER("Loader and installer for the distribution disk", 4);
    con::TEXTATTR(0x08);
    tk::CENTER("Choose with the arrow keys, start with Enter, leave with Esc", 6);
    // The same background as menu_loop() gives the entries that are not selected, so they blend
    // into this box.
    con::TEXTBACKGROUND(4);
    tk::SMALL_WINDOW(10, 10, 60, 3, 15);
    con::TEXTBACKGROUND(0);
    tk::SMALL_WINDOW(5, 19, 70, 5, 15);
    tk::CENTER("Thank you for buying Quarrix", 20);
    tk::CENTER("Distribution by Brevant", 22);
    tk::CENTER("(Please ignore references to Pellworth in the game)", 24);
}

int MAINLOOP() {
    // Every return from the game or the viewer comes back here and starts the
    // menu afresh; a loop, not a call, so going back and forth never nests.
    for (;;) {
        // Set on each pass, so the viewer starts with this file whatever the name held before.
        std::strcpy(vyk::FILENAME, "README.DOC");
        DRAW_SCREEN1();
        switch (menu_loop()) {
            case Choice::Quit:
                con::TEXTATTR(0x0F);
                con::CLRSCR();
                con::CPUTS("Quarrix Loader, exitted.\r\n");
                return 0;
            case Choice::Game:
                run_game();
                break;
            case Choice::View:
                vyk::VIEW();
                break;
            case Choice::Install:
                // Installing does not come back to the menu; its status becomes that of MAIN().
                return INSTALL();
        }
    }
}

int MAIN() { return MAINLOOP(); }

}  // namespace qx

// The PC text console as the program sees it: a screen of cells (80x25, or
// the size of the text mode the backend offers, text_mode.h), one window, one
// attribute, the hardware cursor, the BIOS keyboard, the speaker
// and the command interpreter. Places are 1-based and window-relative unless
// the operation says "absolute".
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

namespace con {

// The PC's mode 3, the loader's screen.
constexpr int SCREEN_COLS = 80;
constexpr int SCREEN_ROWS = 25;
// The most a text mode has: the BIOS takes places and counts as bytes.
constexpr int MAX_SCREEN_COLS = 255;
constexpr int MAX_SCREEN_ROWS = 255;
// The letters' widths in dots the VGA's text mode has.
constexpr int LETTER_WIDTH_EIGHT = 8;
constexpr int LETTER_WIDTH_NINE = 9;

struct ScreenSize {
    int cols = SCREEN_COLS;
    int rows = SCREEN_ROWS;
    bool operator==(const ScreenSize&) const = default;
};
// The screen's size now.
ScreenSize screen_size();

// Cursor shapes as INT 10h 01h takes them: start scan line high, end low;
// bit 5 of the start line hides the cursor.
constexpr std::uint16_t CURSOR_HIDDEN = 0x2000;
constexpr std::uint16_t CURSOR_NORMAL_COLOUR = 0x0607;
constexpr std::uint16_t CURSOR_BLOCK_COLOUR = 0x0007;
constexpr std::uint16_t CURSOR_NORMAL_MONO = 0x0B0C;
constexpr std::uint16_t CURSOR_BLOCK_MONO = 0x000D;

// _SETCURSORTYPE arguments.
constexpr int NOCURSOR = 0;
constexpr int SOLIDCURSOR = 1;
constexpr int NORMALCURSOR = 2;

void WINDOW(int l, int t, int r, int b);
// The current window, absolute and inclusive as WINDOW takes it.
struct TextWindow {
    int left, top, right, bottom;
};
TextWindow text_window();
void GOTOXY(int x, int y);
int WHEREX();
int WHEREY();

void TEXTATTR(int a);
void TEXTCOLOR(int n);
void TEXTBACKGROUND(int n);
int GETATTR();  // the attribute in force

void CLRSCR();
void CLREOL();
void CPUTS(const char* s);
int CPRINTF(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

int GETTEXT(int l, int t, int r, int b, void* buf);
int PUTTEXT(int l, int t, int r, int b, const void* buf);
int MOVETEXT(int l, int t, int r, int b, int nl, int nt);

void _SETCURSORTYPE(int t);

int GETCH();
int KBHIT();
int BIOSKEY(int cmd);
int _BIOS_KEYBRD(int cmd);

void SOUND(unsigned hz);
void NOSOUND();
void DELAY(unsigned ms);

// Calendar time in whole seconds, from the backend's clock (a fake one when
// headless, so timed waits are testable).
std::time_t TIME();

int SYSTEM(const char* cmd);
// The signal of a typed interrupt (SIGINT, SIGQUIT) that ended the command
// line SYSTEM ran last, or 0: a caller running commands as a script stops
// there, as a shell script does.
int command_interrupt();
// Thrown to end the program at once with status, or, when signal is not 0,
// as that signal would have; the console is ended first as on every way out.
struct EndNow {
    int status = 0;
    int signal = 0;
};

struct WORDREGS {
    std::uint16_t ax, bx, cx, dx, si, di, cflag, flags;
};
struct BYTEREGS {
    std::uint8_t al, ah, bl, bh, cl, ch, dl, dh;
};
union Registers {
    WORDREGS x;
    BYTEREGS h;
};
int INT86(int intno, Registers* in, Registers* out);

// The BIOS keyboard flag byte at 0040:0017 (lock and shift states).
std::atomic<std::uint8_t>& KEYBOARD_FLAGS();
// Sets the flag byte's bits under mask to bits, leaving the others as another
// thread may be changing them.
void set_keyboard_flags(std::uint8_t mask, std::uint8_t bits);

// What the program writes on its standard output, shown as DOS shows it: at the
// cursor, through the BIOS teletype, keeping each cell's attribute; "\n" is
// CR LF as in a text-mode stream.
void STDOUT_WRITE(const char* s);

// The width of a letter in dots where the screen becomes a picture (the
// window): LETTER_WIDTH_NINE, as the VGA's text mode, or LETTER_WIDTH_EIGHT;
// any other width is ignored.
void set_letter_width(int dots);

// Brings the presented screen up to date now (before a long computation; key
// reads and delays do it by themselves).
void REFRESH();

// The name the desktop shows for the screen (a window's title); a terminal
// keeps its own.
void set_title(const std::string& title);

}  // namespace con

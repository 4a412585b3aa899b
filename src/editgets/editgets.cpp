/*
 * Edits one line of text on the console, key by key, until Enter. EDITGETS() places the cursor,
 * has Field draw the text, and passes each key to it; Field changes its own buffer and repeats the
 * change on the screen by printing characters and backspaces. Nothing tells the screen where pos_
 * is, so the cursor has to stand pos_ places right of the field's start after each key, and code
 * that prints beyond it must back up again. The caller's text is read at the start and written
 * only at the end.
 */
#include "editgets.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "console/console.h"
#include "console/keys.h"

namespace edit {

namespace {

// GETCH gives characters, and after a 0 the scan codes of the extended keys:
// neither is a console key code (key::LEFT is 4BE0h, scan::LEFT the 4Bh in
// its high byte).
namespace scan = con::key::scan;
namespace chr = con::key::chr;

bool is_white(unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); }

int upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

// The widest field that fits at (x, y): the cursor rests on column x + maxlen
// when the text is full, and past the window's edge it would wrap to the next
// row (or scroll the window).
int fitted_length(int x, int y, int maxlen) {
    const con::TextWindow win = con::text_window();
    const int width = win.right - win.left + 1;
    const int height = win.bottom - win.top + 1;
    if (x < 1 || y < 1 || y > height) return 0;
    // In a window 80 columns wide, x = 75 leaves 5 places, columns 75 to 79, with 80 for the
    // cursor. The inner max keeps the upper bound from falling below 0, as std::clamp requires. A
    // result of 0 makes a field that takes no text.
    return std::clamp(std::min(maxlen, MAX_FIELD), 0, std::max(0, width - x));
}

// The text and its picture on the screen. Between keys 0 <= pos_ <= len_ <= maxlen_ holds, and
// maxlen_ is at most MAX_FIELD, which leaves room in temp_ for the closing zero.
class Field {
public:
    Field(int maxlen, bool hidden) : maxlen_(maxlen), hidden_(hidden) {}

    void start(const unsigned char* s) {
        // A text longer than the field is cut, and no byte past maxlen_ is looked at.
        len_ = s ? static_cast<int>(::strnlen(reinterpret_cast<const char*>(s), maxlen_)) : 0;
        pos_ = len_;
        if (len_ > 0) std::memcpy(temp_.data(), s, len_);
        for (int i = 0; i < len_; ++i) show(temp_[i]);
        for (int i = len_; i < maxlen_; ++i) blank();
        // With 8 places and "ABC" the screen shows "ABC_____", and five backspaces bring the
        // cursor back behind the C.
        backspaces(maxlen_ - len_);
    }

    // One key; false once Enter ends the edit.
    bool key(int c, bool extended) {
        if (c == chr::ENTER) return false;
        if (c == chr::ESC) {
            clear();
        } else if (c == chr::BACKSPACE) {
            rub_out();
        } else if (!extended) {
            type(static_cast<unsigned char>(c));
        } else if (c == scan::CTRL_HOME) {
            while (pos_ > 0) rub_out();
        } else if (!hidden_) {
            // Not reached in a hidden field, so there the cursor stays at the end of the text and
            // insert mode stays on.
            command(c);
        }
        return true;
    }

    int finish(unsigned char* s) {
        temp_[len_] = 0;
        if (s) std::memcpy(s, temp_.data(), len_ + 1);
        return len_;
    }

private:
    void command(int c) {
        switch (c) {
            case scan::LEFT:
                if (pos_ > 0) step_left();
                break;
            case scan::RIGHT:
                if (pos_ < len_) step_right();
                break;
            case scan::HOME:
                while (pos_ > 0) step_left();
                break;
            case scan::END:
                while (pos_ < len_) step_right();
                break;
            case scan::INS:
                insert_ = !insert_;
                con::_SETCURSORTYPE(insert_ ? con::NORMALCURSOR : con::SOLIDCURSOR);
                break;
            case scan::DEL:
                if (pos_ < len_) delete_here();
                break;
            case scan::CTRL_END:
                // Both counts need the old length, so len_ is cut last.
                for (int i = pos_; i < len_; ++i) blank();
                backspaces(len_ - pos_);
                len_ = pos_;
                break;
            case scan::CTRL_RIGHT:
                word_right();
                break;
            case scan::CTRL_LEFT:
                word_left();
                break;
            default:
                break;
        }
    }

    void clear() {
        if (len_ == 0) return;
        // Takes the cursor to the end of the text, from where the next loop rubs out backwards.
        // With len_ 5 and pos_ 2 that is three blanks, then five places rubbed out.
        for (int i = pos_; i < len_; ++i) blank();
        for (int i = 0; i < len_; ++i) rub_last_place();
        len_ = pos_ = 0;
    }

    void rub_out() {
        if (pos_ == 0) return;
        if (pos_ == len_) {
            rub_last_place();
            pos_ = --len_;
            return;
        }
        // The tail closes over the character before the cursor: "ABCD" with pos_ 2 becomes "ACD"
        // with pos_ 1. The screen then gets one backspace, "CD_" and three backspaces.
        std::memmove(&temp_[pos_ - 1], &temp_[pos_], len_ - pos_);
        --pos_;
        --len_;
        backspaces(1);
        redraw_tail_after_removal();
    }

    void delete_here() {
        // Needs pos_ < len_, which command() checks: at the end of the text the count would be -1,
        // a huge size once converted. On the last character it is 0 and nothing moves.
        std::memmove(&temp_[pos_], &temp_[pos_ + 1], len_ - pos_ - 1);
        --len_;
        redraw_tail_after_removal();
    }

    // The text from the cursor on moved one place left: it is drawn again, the
    // freed last place gets its "_", and the cursor goes back.
    void redraw_tail_after_removal() {
        for (int i = pos_; i < len_; ++i) show(temp_[i]);
        blank();
        backspaces(len_ - pos_ + 1);
    }

    void type(unsigned char c) {
        if (pos_ == maxlen_) return;
        // Overwriting, or adding at the end: the text grows only when pos_ passes its old end. A
        // full field can therefore still be overwritten, while an insertion is refused below.
        if (!insert_ || pos_ == len_) {
            temp_[pos_++] = c;
            if (pos_ > len_) ++len_;
            show(c);
            return;
        }
        if (len_ == maxlen_) return;
        // Typing C into "ABD" at pos_ 2 moves the D, gives "ABCD" with pos_ 3, prints "CD" and
        // backs up one.
        std::memmove(&temp_[pos_ + 1], &temp_[pos_], len_ - pos_);
        temp_[pos_] = c;
        ++len_;
        ++pos_;
        show(c);
        for (int i = pos_; i < len_; ++i) show(temp_[i]);
        backspaces(len_ - pos_);
    }

    // Goes to the blank behind a word: in "AB  CD" from 0 to 2, and from there to 6, the end.
    void word_right() {
        if (pos_ >= len_) return;
        step_right();
        while (pos_ < len_ && is_white(temp_[pos_])) step_right();
        if (pos_ < len_) step_right();
        while (pos_ < len_ && !is_white(temp_[pos_])) step_right();
    }

    // Goes to the blank before a word, not to its first letter: in "AB  CD" from 6 to 3, and from
    // there to 0.
    void word_left() {
        if (pos_ <= 0) return;
        step_left();
        while (pos_ > 0 && is_white(temp_[pos_])) step_left();
        if (pos_ > 0) step_left();
        while (pos_ > 0 && !is_white(temp_[pos_])) step_left();
    }

    // Printing the character again is what moves the cursor right; the text on the screen stays
    // the same.
    void step_right() { show(temp_[pos_++]); }
    void step_left() {
        backspaces(1);
        --pos_;
    }

    void rub_last_place() {
        backspaces(1);
        blank();
        backspaces(1);
    }

    static void blank() { con::CPRINTF("_"); }
    // A backspace only moves the cursor; what it passes stays on the screen until printed over.
    static void backspaces(int n) {
        for (int i = 0; i < n; ++i) con::CPRINTF("%c", chr::BACKSPACE);
    }

    void show(unsigned char c) const {
        if (hidden_) {
            con::CPRINTF("*");
        } else if (c == '\a' || c == '\b' || c == '\n' || c == '\r') {
            show_glyph(c);
        } else {
            con::CPRINTF("%c", c);
        }
    }

    // The console would act on these codes (ring, move the cursor off the
    // field); a typed one is text, so its glyph goes into the cell instead.
    static void show_glyph(unsigned char c) {
        const con::TextWindow win = con::text_window();
        // WHEREX() and WHEREY() count from the window's corner, PUTTEXT() from the screen's: with
        // win.left 10 and WHEREX() 3 the column is 12. The place is worked out before the space is
        // printed, since that moves the cursor on.
        const int cx = win.left + con::WHEREX() - 1;
        const int cy = win.top + con::WHEREY() - 1;
        con::CPRINTF(" ");
        const unsigned char cell[2] = {c, static_cast<unsigned char>(con::GETATTR())};
        con::PUTTEXT(cx, cy, cx, cy, cell);
    }

    std::array<unsigned char, TEMP_SIZE> temp_{};
    int len_ = 0;
    int pos_ = 0;
    bool insert_ = true;
    const int maxlen_;
    const bool hidden_;
};

void click() {
    con::SOUND(900);
    con::DELAY(1);
    con::NOSOUND();
}

}  // namespace

int EDITGETS(int x, int y, unsigned char* s, int maxlen, unsigned char password_mode,
             unsigned char makeupr) {
    Field field(fitted_length(x, y, maxlen), password_mode != 0);
    con::GOTOXY(x, y);
    con::_SETCURSORTYPE(con::NORMALCURSOR);
    field.start(s);

    bool editing = true;
    while (editing) {
        int c = con::GETCH();
        // Kept beside the code because the two sets overlap: 4Bh is Left as a scan code and "K" as
        // a character. It also keeps upper() from changing scan codes between 61h and 7Ah.
        const bool zeroflag = c == 0;
        if (zeroflag) c = con::GETCH();
        if (makeupr && !zeroflag) c = upper(c);
        editing = field.key(c, zeroflag);
        click();
    }

    const int len = field.finish(s);
    con::_SETCURSORTYPE(con::NOCURSOR);
    return len;
}

}  // namespace edit

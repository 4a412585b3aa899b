// The BIOS services the program calls through INT86.
#include <cstdint>

#include "console_internal.h"
#include "keys.h"

namespace con {

namespace {

// BIOS places count from 0 and the model's from 1, so each place gains 1 on the way in and loses 1
// on the way out. Registers a function doesn't write go back as they came.
void video(Registers& r) {
    Screen& s = model();
    switch (r.h.ah) {
        case 0x01:
            s.cursor_shape = r.x.cx;
            break;
        case 0x02:
            // A place off the screen leaves the cursor where it was: on 80 columns DL 79 is the
            // last one taken, giving cur_x 80.
            if (r.h.dl < s.cols && r.h.dh < s.rows) {
                s.cur_x = r.h.dl + 1;
                s.cur_y = r.h.dh + 1;
            }
            break;
        case 0x03:
            r.h.dh = static_cast<std::uint8_t>(s.cur_y - 1);
            r.h.dl = static_cast<std::uint8_t>(s.cur_x - 1);
            r.x.cx = s.cursor_shape;
            break;
        case 0x06:
        case 0x07: {
            const int l = r.h.cl + 1, t = r.h.ch + 1;
            const int rt = r.h.dl >= s.cols ? s.cols : r.h.dl + 1;
            const int b = r.h.dh >= s.rows ? s.rows : r.h.dh + 1;
            // Only the far corner is clamped above. On 80 columns CL 90 with DL 255 gives l 91 and
            // rt 80, an empty rectangle that must not reach scroll_rect.
            if (l > rt || t > b) break;
            const int lines = r.h.ah == 0x06 ? r.h.al : -static_cast<int>(r.h.al);
            scroll_rect(s, l, t, rt, b, lines, r.h.bh);
            break;
        }
        case 0x0B:
            if (r.h.bh == 0) s.border = r.h.bl & 0x0F;
            break;
        case 0x10:
            if (r.h.al == 0x03 && r.h.bl <= 1) s.bright_backgrounds = r.h.bl == 0;
            break;
        case 0x0F:
            r.h.al = s.monochrome ? 7 : 3;
            r.h.ah = static_cast<std::uint8_t>(s.cols);
            r.h.bh = 0;
            break;
        default:
            break;
    }
}

constexpr std::uint16_t ZERO_FLAG = 0x0040;

void keyboard(Registers& r) {
    switch (r.h.ah) {
        case 0x00:
            r.x.ax = static_cast<std::uint16_t>(BIOSKEY(0));
            break;
        case 0x10:
            r.x.ax = read_enhanced_key();
            break;
        case 0x01:
        case 0x11: {
            const auto k = r.h.ah == 0x11 ? peek_enhanced_key()
                                          : std::optional<std::uint16_t>(BIOSKEY(1));
            // A code of 0 counts as no key. AX changes only when a key waits, so the caller has to
            // test the zero flag first.
            if (k && *k) {
                r.x.ax = *k;
                r.x.flags = static_cast<std::uint16_t>(r.x.flags & ~ZERO_FLAG);
            } else {
                r.x.flags = static_cast<std::uint16_t>(r.x.flags | ZERO_FLAG);
            }
            break;
        }
        case 0x02:
        case 0x12:
            r.h.al = KEYBOARD_FLAGS().load();
            break;
        default:
            break;
    }
}

}  // namespace

// Works on a copy, so in and out may be the same union. cflag becomes 1 only for an interrupt
// number not served here; an unknown function under 10h or 16h leaves it 0.
int INT86(int intno, Registers* in, Registers* out) {
    Registers r = *in;
    r.x.cflag = 0;
    if (intno == 0x10) video(r);
    else if (intno == 0x16) keyboard(r);
    else r.x.cflag = 1;
    *out = r;
    return r.x.ax;
}

}  // namespace con

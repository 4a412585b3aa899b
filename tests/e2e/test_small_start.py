"""Started in a terminal too small (the loader's below 80x25, the pager's below
20x4), each program asks for a larger one at once, keeps the keys typed
meanwhile, and shows its screen as soon as the terminal is large enough, just
as if it had started at 80x25."""

import os
import signal
import time

import terminal_session as ts
import test_window as tw
import x_session
from test_terminal import FLAGS, read_tty_modes

NOTICE = 'Please make the terminal larger'

# Each program with its arguments, a key that changes its screen, how to
# tell that the key has acted, a size too small for it and what its notice
# says of that size.
PROGRAMS = [
    ('qx-menu', [], 'Down', lambda s: s.attr(12, 30) == 0x7C, (60, 20), 'this one is 60 by 20'),
    # End's top line, counted: where it lies depends on the window's height.
    ('vyk', ['readme.doc'], 'End', lambda s: s.row(1)[1:8] == 'Line: (' and s.row(1)[8:13].strip() not in ('', '1'),
     (15, 3), NOTICE[:15]),
]


class SmallStartTest(ts.TestCase):
    def setUp(self):
        tw.configure(ts.BUILD, ts.SOURCE)

    def untouched_terminal(self, size):
        """The modes and flags of a terminal of size that no program touched."""
        self.tmux.start('fresh', ['sleep', '60'], size=size)
        pane = self.tmux.panes['fresh']
        modes = read_tty_modes(self.tmux.cmd('display-message', '-p', '-t', pane, '#{pane_tty}')[0])
        flags = self.tmux.cmd('display-message', '-p', '-t', pane, FLAGS)[0]
        self.tmux.kill('fresh')
        return modes, flags

    def test_the_notice_at_once_then_the_screen_as_from_an_80x25_start(self):
        for program, args, key, acted, small, says in PROGRAMS:
            with self.subTest(program), self.session(program, args=args) as big:
                big.wait_until(lambda: big.row(1).strip() != '', what='the first screen')
                big.press(key)
                big.wait_until(lambda: acted(big), what='the key acting')
                with self.session(program, args=args, size=small) as s:
                    s.wait_for_text(NOTICE[:small[0]])
                    self.assertIn(says, ' '.join(r.strip() for r in s.rows()))
                    s.press(key)
                    # The key waits: nothing but the notice shows meanwhile.
                    time.sleep(0.3)
                    self.assertIn(NOTICE[:small[0]], '\n'.join(s.rows()))
                    self.assertIsNone(s.exit_status())
                    s.resize(80, 25)
                    s.wait_until(lambda: acted(s), what='the key acting after the resize')
                    if program == 'vyk':
                        # The top line stays where End put it in the small
                        # window: the last line, now on a screen of 80x25.
                        s.wait_until(lambda: s.row(2) == big.row(23) and s.cursor() == big.cursor(),
                                     what='the last line at the top of an 80x25 screen')
                        continue
                    s.wait_until(lambda: s.cells() == big.cells() and s.cursor() == big.cursor(),
                                 what='the same screen as from an 80x25 start')

    def test_a_signal_during_the_notice_puts_the_terminal_back(self):
        for program, args, _, _, small, _ in PROGRAMS:
            found_modes, found_flags = self.untouched_terminal(small)
            with self.subTest(program), self.session(program, args=args, size=small) as s:
                s.wait_for_text(NOTICE[:small[0]])
                tty = s.pane_format('#{pane_tty}')
                self.assertNotEqual(read_tty_modes(tty), found_modes)
                os.kill(s.program_pid(), signal.SIGTERM)
                self.assertEqual(s.wait_for_exit(), 128 + signal.SIGTERM)
                self.assertEqual(read_tty_modes(tty), found_modes)
                self.assertEqual(s.pane_format(FLAGS), found_flags)

    def test_at_the_notice_shown_at_start_esc_q_and_x_leave_at_once(self):
        # The loader at 80x24, as many terminals open: tmux does not take the
        # request to grow. The pager's line is too short to tell of the keys.
        for program, args, key, size in [('qx-menu', [], 'Escape', (80, 24)), ('vyk', ['readme.doc'], 'q', (15, 3)),
                                         ('vyk', ['readme.doc'], 'X', (15, 3))]:
            found_modes, found_flags = self.untouched_terminal(size)
            with self.subTest(program + ' ' + key), self.session(program, args=args, size=size) as s:
                s.wait_for_text(NOTICE[:size[0]])
                if program == 'qx-menu':
                    self.assertIn('or press Esc, q or x to leave.', ' '.join(r.strip() for r in s.rows()))
                s.press(key)
                self.assertEqual(s.wait_for_exit(), 0)
                self.assertNotIn(NOTICE[:size[0]], '\n'.join(s.rows()))
                self.assertEqual(read_tty_modes(s.pane_format('#{pane_tty}')), found_modes)
                self.assertEqual(s.pane_format(FLAGS), found_flags)


    def test_at_80x24_with_a_display_w_opens_the_window_and_the_menu_goes_on_there(self):
        if x_session.missing_programs(screenshots=True) or not tw.FONT.exists():
            self.skipTest('no Xvfb, xdotool, import or console font')
        font = tw.load_font()
        title = '-=[ Quarrix ]=-'.encode('cp437')
        with tw.display() as x:
            env = {'DISPLAY': x.display, 'WAYLAND_DISPLAY': '', 'QX_SOUND': 'off', 'SDL_AUDIODRIVER': 'dummy',
                   'SDL_VIDEODRIVER': ''} | tw.leak_settings()
            with self.session('qx-menu', size=(80, 24), env=env) as s:
                s.wait_for_text(NOTICE)
                self.assertIn('or press W for a window', ' '.join(r.strip() for r in s.rows()))
                s.press('W')
                window = tw.Window(x.env(), 'Quarrix Loader')
                self.assertEqual(''.join(s.rows()).strip(), '', 'the terminal is left clear')
                tw.poll('the title screen', lambda: tw.Picture(window.shot(), font).text_matches(33, 2, title, 15, 1))
                window.press('Down', 'Return')
                first = (s.disk / 'README.DOC').read_bytes().split(b'\r\n')[0][:80].rstrip()
                tw.poll('README.DOC in the viewer',
                        lambda: tw.Picture(window.shot(), font).text_matches(1, 2, first, 15, 0))
                window.press('Escape')
                tw.poll('the menu again', lambda: tw.Picture(window.shot(), font).text_matches(33, 2, title, 15, 1))
                window.press('Escape')
                last = 'Quarrix Loader, exitted.'.encode('cp437')
                tw.poll('the last screen', lambda: tw.Picture(window.shot(), font).text_matches(1, 1, last, 15, 0))
                window.press('space')
                self.assertEqual(s.wait_for_exit(), 0)

    def test_at_80x24_a_window_that_cannot_open_is_one_line_under_the_notice_and_no_display_no_offer(self):
        with self.session('qx-menu', size=(80, 24), env={'DISPLAY': ':987654', 'WAYLAND_DISPLAY': '',
                                                          'SDL_VIDEODRIVER': ''} | tw.leak_settings()) as s:
            s.wait_for_text(NOTICE)
            s.press('W')
            s.wait_for_text('cannot open a window: no display answers (DISPLAY=:987654)')
            self.assertIn(NOTICE, '\n'.join(s.rows()))
            s.press('q')
            self.assertEqual(s.wait_for_exit(), 0)
        with self.session('qx-menu', size=(80, 24), env={'DISPLAY': '', 'WAYLAND_DISPLAY': ''}) as s:
            s.wait_for_text(NOTICE)
            self.assertIn('larger, or press Esc, q or x to leave.', ' '.join(r.strip() for r in s.rows()))
            s.press('W')
            time.sleep(0.3)
            self.assertIsNone(s.exit_status())
            self.assertNotIn('window', '\n'.join(s.rows()))
            s.press('Escape')
            self.assertEqual(s.wait_for_exit(), 0)


if __name__ == '__main__':
    ts.main()

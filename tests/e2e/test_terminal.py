"""The terminal is put back however the program ends, and is taken again on
resumption and resize."""

import os
import signal
import subprocess
import time

import terminal_session as ts

TITLE = 'Thank you for buying Quarrix'
FLAGS = '#{cursor_flag} #{keypad_cursor_flag} #{keypad_flag} #{wrap_flag}'


IUTF8 = 0x4000


def read_tty_modes(tty):
    """The pane's modes as stty -g gives them, less IUTF8: tmux sets that flag
    on a pane by what its clients are, which may change while a test runs, and
    the program never touches it."""
    fields = subprocess.run(['stty', '-F', tty, '-g'], capture_output=True, text=True,
                            check=True).stdout.strip().split(':')
    fields[0] = '%x' % (int(fields[0], 16) & ~IUTF8)
    return ':'.join(fields)


class TerminalTest(ts.TestCase):
    def tty_modes(self, s):
        return read_tty_modes(s.pane_format('#{pane_tty}'))

    def terminal_flags(self, s):
        return s.pane_format(FLAGS)

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # The modes and flags of a terminal no program has touched.
        cls.tmux.start('fresh', ['sleep', '60'], size=(80, 25))
        pane = cls.tmux.panes['fresh']
        cls.found_flags = cls.tmux.cmd('display-message', '-p', '-t', pane, FLAGS)[0]
        tty = cls.tmux.cmd('display-message', '-p', '-t', pane, '#{pane_tty}')[0]
        cls.found_modes = read_tty_modes(tty)
        cls.tmux.kill('fresh')

    def test_every_way_out_puts_the_terminal_back(self):
        # A crash's status is the signal's unless a sanitizer's handler, run
        # after the terminal is put back, reports it and exits by itself.
        crash = 'crash'
        ways = [('Esc', None, 0), ('SIGTERM', signal.SIGTERM, 143), ('SIGHUP', signal.SIGHUP, 129),
                ('SIGINT', signal.SIGINT, 130), ('SIGQUIT', signal.SIGQUIT, 131),
                ('SIGSEGV', signal.SIGSEGV, crash), ('SIGABRT', signal.SIGABRT, crash)]
        for name, sig, status in ways:
            with self.subTest(name), self.session('qx-menu') as s:
                s.wait_for_text(TITLE)
                self.assertNotEqual(self.tty_modes(s), self.found_modes)
                self.assertNotEqual(self.terminal_flags(s), self.found_flags)
                if sig is None:
                    s.press('Escape')
                else:
                    os.kill(s.program_pid(), sig)
                ended = s.wait_for_exit()
                if status == crash:
                    self.assertIn(ended, (128 + sig, 1))
                else:
                    self.assertEqual(ended, status)
                self.assertEqual(self.tty_modes(s), self.found_modes)
                self.assertEqual(self.terminal_flags(s), self.found_flags)

    def test_ctrl_z_puts_the_terminal_back_and_fg_takes_it_again(self):
        # Stopping needs a shell with job control, as a user's is.
        with self.session('qx-menu', shell=True) as s:
            s.wait_for_text(TITLE)
            raw = self.tty_modes(s)
            s.press('C-z')
            s.wait_for_text('Stopped')
            # The shell now sets the modes its line editor wants.
            self.assertEqual(self.terminal_flags(s), self.found_flags)
            s.type('fg')
            s.press('Enter')
            s.wait_for_text(TITLE)
            self.assertEqual(self.tty_modes(s), raw)
            s.press('Down')
            s.wait_until(lambda: s.attr(12, 30) == 0x7C, what='the highlight on row 12')
            s.press('Escape')
            s.wait_for_text('Quarrix Loader, exitted.')
            self.assertEqual(self.terminal_flags(s), self.found_flags)

    def test_a_small_terminal_gets_a_notice_until_it_is_made_larger(self):
        with self.session('qx-menu') as s:
            s.wait_for_text(TITLE)
            s.resize(60, 20)
            s.wait_for_text('Please make the terminal larger')
            self.assertNotIn(TITLE, '\n'.join(s.rows()))
            # Mid-run, keys wait (q and x may be the field's text): none leaves.
            self.assertNotIn('to leave', ' '.join(r.strip() for r in s.rows()))
            s.press('Down')  # waits in the terminal until the screen can show
            time.sleep(0.2)
            s.resize(80, 25)
            s.wait_for_text(TITLE)
            s.wait_until(lambda: s.attr(12, 30) == 0x7C, what='the highlight on row 12')
            self.assertTrue(s.text_at(11, 29, 'Run Quarrix from floppy'))


if __name__ == '__main__':
    ts.main()

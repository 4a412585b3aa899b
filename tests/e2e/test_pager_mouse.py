"""vyk --mouse in tmux: the terminal reports the mouse while the pager has it and at no other time (tmux's own flags
for the pane tell), a notch of the wheel scrolls three lines either way, the buttons do nothing, and after Ctrl+C or
Ctrl+Z the shell has a terminal that reports no mouse. The reports are sent as the bytes a terminal sends."""

import re

import terminal_session as ts

MAKE_FILE = 'seq 100 | sed "s/^/line /" > n.txt; '
MOUSE_FLAGS = '#{mouse_any_flag} #{mouse_standard_flag} #{mouse_sgr_flag}'
OFF = '0 0 0'
ON = '1 1 1'


def report(button, press=True, column=10, row=5):
    return '\x1b[<%d;%d;%d%s' % (button, column, row, 'M' if press else 'm')


WHEEL_UP, WHEEL_DOWN = report(64), report(65)


def top_line(s):
    return s.row(2).strip()


def line_number(s):
    m = re.search(r'Line: \( *(\d+)\)', s.row(1))
    return int(m.group(1)) if m else None


class PagerMouseTest(ts.TestCase):
    def session(self, *args):
        return super().session('vyk', args=list(args) + ['n.txt'], shell=True, prelude=MAKE_FILE)

    def send(self, s, *reports):
        """The bytes as a terminal sends them, each report in one write."""
        for r in reports:
            self.tmux.cmd('send-keys', '-t', self.tmux.panes[s.name], '-H', *('%02x' % ord(c) for c in r))

    def test_the_wheel_scrolls_and_the_buttons_do_nothing(self):
        with self.session('--mouse') as s:
            s.wait_until(lambda: top_line(s) == 'line 1', what='the first screen')
            self.assertEqual(s.pane_format(MOUSE_FLAGS), ON)
            self.send(s, WHEEL_DOWN)
            s.wait_until(lambda: top_line(s) == 'line 4', what='a notch down')
            self.send(s, WHEEL_DOWN, WHEEL_DOWN, WHEEL_UP)
            s.wait_until(lambda: top_line(s) == 'line 7', what='two down and one up')
            # Clicks, releases, a drag and Ctrl with the wheel, then j: only j and the wheel move.
            self.send(s, report(0), report(0, press=False), report(2), report(32), report(64 + 16), 'j')
            s.wait_until(lambda: top_line(s) == 'line 5', what='j after the buttons')
            self.assertEqual(line_number(s), 5)
            self.assertNotIn('[<', '\n'.join(s.rows()), 'a report shown as text')
            s.press('q')
            s.wait_until(lambda: s.row(s.cursor()[1]).rstrip() == '$', what='the prompt')
            self.assertEqual(s.pane_format(MOUSE_FLAGS), OFF)

    def test_without_the_option_the_terminal_reports_no_mouse(self):
        with self.session() as s:
            s.wait_until(lambda: top_line(s) == 'line 1', what='the first screen')
            self.assertEqual(s.pane_format(MOUSE_FLAGS), OFF)

    def test_ctrl_c_and_ctrl_z_take_the_mouse_back(self):
        with self.session('--mouse') as s:
            s.wait_until(lambda: top_line(s) == 'line 1', what='the first screen')
            s.press('C-z')
            s.wait_for_text('Stopped')
            self.assertEqual(s.pane_format(MOUSE_FLAGS), OFF)
            s.type('fg')
            s.press('Enter')
            s.wait_until(lambda: top_line(s) == 'line 1', what='the viewer again')
            self.assertEqual(s.pane_format(MOUSE_FLAGS), ON)
            self.send(s, WHEEL_DOWN)
            s.wait_until(lambda: top_line(s) == 'line 4', what='the wheel after fg')
            s.press('C-c')
            s.wait_until(lambda: s.row(s.cursor()[1]).rstrip() == '$', what='the prompt')
            self.assertEqual(s.pane_format(MOUSE_FLAGS), OFF)


if __name__ == '__main__':
    ts.main()

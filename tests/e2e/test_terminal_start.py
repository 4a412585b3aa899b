"""A real xterm under an Xvfb of the test's own, opened at 80x24 as xterm and
most terminals open: where its window operations are allowed, each program
asks it for the missing row, starts, and asks for the 24 rows back at the
end; where they are not, the notice, which Esc, q and x leave at once. And
the cursor style the user had set is the one the terminal has afterwards."""

import subprocess
import sys
import time
import unittest

import test_terminal_keys as keys
import x_session

TERMINAL = 'xterm'
SMALL = ['-geometry', '80x24']
# A line of the help screen, in no text shown here.
HELP_LINE = 'the keys of the pager'


def window_ops(allowed):
    return ['-xrm', 'XTerm*allowWindowOps: %s' % ('true' if allowed else 'false')]


def tty_size(run):
    """(rows, columns) of the terminal, as its tty tells them now."""
    rows, columns = subprocess.run(['stty', '-F', run.file('tty'), 'size'], capture_output=True, text=True,
                                   check=True).stdout.split()
    return int(rows), int(columns)


class TerminalStartTest(x_session.TestCase):
    def expect_given_back(self, run):
        self.assertEqual(run.file('status'), '0')
        self.assertEqual(run.file('modes-after'), run.file('modes-before'))

    def test_a_terminal_that_grows_starts_the_loader_and_gets_its_size_back_the_pager_asks_nothing(self):
        for program, leave, shows, grown in [(('qx-menu',), 'Escape', keys.TITLE, (25, 80)),
                                             (('vyk', 'README.DOC'), 'q', 'Line:', (24, 80))]:
            with self.subTest(program[0]), keys.Run(self.x, TERMINAL, program=program,
                                                    options=SMALL + window_ops(True)) as run:
                run.wait_for_text(shows)
                x_session.wait_until(lambda: tty_size(run) == grown, 10, 'the terminal at %dx%d' % grown[::-1])
                time.sleep(0.5)  # longer than the loader waits for the terminal to grow
                self.assertEqual(tty_size(run), grown)
                run.press(leave)
                self.expect_given_back(run)
                x_session.wait_until(lambda: tty_size(run) == (24, 80), 10, 'the terminal back at 80x24')

    def test_a_terminal_that_cannot_grow_shows_the_notice_which_the_keys_leave(self):
        # x does nothing on the menu: only the notice ends the program on it.
        for program, leave in [(('qx-menu',), 'x'), (('vyk', 'README.DOC'), 'Escape')]:
            with self.subTest(program[0]), keys.Run(self.x, TERMINAL, program=program,
                                                    options=SMALL + window_ops(False)) as run:
                run.program_pid()
                time.sleep(1)  # longer than the programs wait for the terminal to grow
                self.assertEqual(tty_size(run), (24, 80))
                self.assertFalse((run.work / 'status').exists())
                run.press(leave)
                self.expect_given_back(run)

    def test_the_pager_follows_the_window_resized_while_paging_and_under_the_help_screen(self):
        with keys.Run(self.x, TERMINAL, program=('vyk', 'README.DOC'), options=SMALL) as run:
            first = run.wait(lambda r: 'Line:' in r.rows[0] and r.size == tty_size(run)[::-1],
                             'the pager as large as the terminal')
            self.assertEqual(first.size, (80, 24))
            top = first.rows[1].rstrip()

            def repainted(r, what):
                # The whole terminal, the top line where it was, nothing of what covered it.
                rows, columns = tty_size(run)
                return (r.size == (columns, rows) and r.size != what and r.rows[1].rstrip() == top
                        and not any(HELP_LINE in row for row in r.rows) and r.rows[-1].strip() == ''
                        and r.cursor == r.size)

            for pixels, key in [(('1000', '700'), None), (('600', '300'), 'question'), (('1200', '800'), 'f')]:
                shown = run.record().size
                if key:
                    run.press(key)
                    run.wait_for_text(HELP_LINE if key == 'question' else 'Find:')
                self.x.xdotool('windowsize', run.terminal.window, *pixels)
                if key:
                    run.wait(lambda r: r.size != shown, 'the new size under %s' % key)
                    run.press('Escape')
                run.wait(lambda r: repainted(r, shown), 'the pager repainted at %sx%s pixels' % pixels)
            run.press('q')
            self.expect_given_back(run)

    def test_the_cursor_style_the_user_had_comes_back(self):
        # 2, the steady block, is what terminfo's reset would leave.
        for program, leave, style in [(('qx-menu',), 'Escape', 6), (('vyk', 'README.DOC'), 'q', 3)]:
            with self.subTest(program[0]), keys.Run(self.x, TERMINAL, program=program,
                                                    host_options=['--cursor', str(style)]) as run:
                run.wait_for_text(keys.TITLE if program[0] == 'qx-menu' else 'Line:')
                run.press(leave)
                self.expect_given_back(run)
                self.assertIn(b'\x1bP1$r%d q\x1b\\' % style, run.answer())


def main():
    rest = keys.parse_locations()
    missing = x_session.missing_programs([TERMINAL])
    if missing:
        print('skipped: %s not installed' % ', '.join(missing))
        sys.exit(keys.SKIP)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == '__main__':
    main()

"""The mouse wheel in the pager's window, on an Xvfb of the test's own: each
click of buttons 5 and 4 (a notch down and up, as xdotool sends them) moves
the text three lines, no option needed.

Run by CTest with --build DIR --source DIR; exits 77 (skipped) when Xvfb,
xdotool, import or the console font is missing."""

import tempfile
import unittest
from pathlib import Path

import test_window as tw

# The pager's plain text: light grey on black.
TEXT, BACKGROUND = 7, 0


class WindowWheelTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.font = tw.load_font()

    def test_each_notch_scrolls_three_lines(self):
        with tempfile.TemporaryDirectory(prefix='qx-wheel-') as work, tw.display() as d:
            text = Path(work) / 'n.txt'
            text.write_text(''.join('line %d\n' % n for n in range(1, 101)))
            s = tw.WindowSession(d, 'vyk', argv=[str(tw.BUILD / 'vyk'), str(text)])
            self.addCleanup(s.close)

            def top_is(n):
                want = ('line %d ' % n).encode()
                return lambda: tw.Picture(s.shot(), self.font).text_matches(1, 2, want, TEXT, BACKGROUND)

            tw.poll('line 1 at the top', top_is(1))

            def wheel(*buttons):
                s.x('xdotool', 'mousemove', '--window', s.window, '100', '100')
                for b in buttons:
                    s.x('xdotool', 'click', b)

            wheel('5')
            tw.poll('a notch down', top_is(4))
            wheel('5', '5', '4')
            tw.poll('two down and one up', top_is(7))


if __name__ == '__main__':
    tw.main()

"""ANSI art in the pager's window, on an Xvfb of the test's own, cell by cell
against the picture ansilove (Debian's renderer of such art) draws of the
same file at the letter width and with the iCE colours its SAUCE record asks
for: its examples and the iCE file of test_art. The window's picture is read
back page by page (PgDn between) at the letter width the art asks for, so a
picture of the wrong width or the wrong colours fails.

As in test_art, a cell is the set of its one or two most common colours: the
fonts' pixels differ, and a full block and a space of swapped colours are
alike.

Run by CTest with --build DIR --source DIR; exits 77 (skipped) when Xvfb,
xdotool, import, ansilove or ImageMagick is missing."""

import shutil
import subprocess
import tempfile
import unittest
from collections import Counter
from pathlib import Path

import test_window as tw
import x_session
from test_art import EXAMPLES, CellByCell, rendered_cells, sauce

# The viewer's text window: rows 2 to 24 of the 80x25 screen.
FIRST_ROW, PAGE_ROWS = 2, 23
PAGE_WAIT = 20
# The window's border at scale 1, in pixels on each side.
BORDER = 8


def window_letter_width(data):
    """The letters' width the window shows the art at: what SAUCE asks for, the
    VGA's 9 when it asks none, and 8 without a record, as ansilove draws it."""
    record = data[-128:]
    if not record.startswith(b'SAUCE00'):
        return 8
    return 8 if record[105] >> 1 & 3 == 1 else 9


def without_sauce(data):
    """The art alone: cut at the Ctrl+Z before its SAUCE record."""
    return data[:data.rindex(b'\x1a', 0, len(data) - 128)]


def window_cells(shot, letter_width):
    """The window's picture (at scale 1, centred) as rows of cells, each the
    set of its (at most two) most common colours."""
    w, h, rgb = shot
    ox, oy = (w - 80 * letter_width) // 2, (h - 400) // 2
    rows = []
    for cy in range(25):
        row = []
        for cx in range(80):
            counts = Counter()
            for py in range(16):
                start = ((oy + cy * 16 + py) * w + ox + cx * letter_width) * 3
                line = rgb[start:start + letter_width * 3]
                counts.update(line[i:i + 3] for i in range(0, len(line), 3))
            row.append({tw.VGA.index(tuple(c)) if tuple(c) in tw.VGA else -1 for c, _ in counts.most_common(2)})
        rows.append(row)
    return rows


class ArtWindowTest(CellByCell, unittest.TestCase):
    def setUp(self):
        for tool in ('ansilove', 'convert', 'identify'):
            if not shutil.which(tool):
                self.skipTest('%s is not installed (scripts/setup.sh installs it)' % tool)
        self.work = Path(tempfile.mkdtemp(prefix='qx-art-window-'))
        self.addCleanup(shutil.rmtree, self.work, True)

    def test_art_without_sauce_at_8_dots_in_a_window_for_them(self):
        """A copy of an example that asks for 9 dots, its record cut off."""
        example = EXAMPLES / 'nail' / 'n-silove.ans'
        if not example.exists():
            self.skipTest('ansilove ships no %s' % example)
        art = self.work / 'bare.ans'
        art.write_bytes(without_sauce(example.read_bytes()))
        self.compare(art, window_width=80 * 8 + 2 * BORDER)

    def compare(self, art, window_width=None):
        data = art.read_bytes()
        ice, letter_width = sauce(data)
        picture = self.work / (art.name + '.png')
        options = ['-b', str(letter_width)] + (['-i'] if ice else [])
        subprocess.run(['ansilove', *options, '-o', str(picture), str(art)], check=True,
                       capture_output=True, timeout=tw.TIMEOUT)
        expected = rendered_cells(picture, letter_width)
        shown_width = window_letter_width(data)
        with tw.display() as d:
            s = tw.WindowSession(d, 'vyk', argv=[str(tw.BUILD / 'vyk'), str(art)])
            self.addCleanup(s.close)
            if window_width:
                # Sized, and kept no smaller than the picture, for the letters in use.
                x_session.wait_until(lambda: s.shot()[0] == window_width, PAGE_WAIT, 'the window sized for the letters')
                hints = s.x('xprop', '-id', s.window, 'WM_NORMAL_HINTS').stdout.decode()
                self.assertIn('minimum size: %d by 400' % (80 * 8), hints)
            for top in range(0, len(expected), PAGE_ROWS):
                want = [(expected[top + i] if top + i < len(expected) else [{0}] * 80)
                        for i in range(PAGE_ROWS)]
                last = []

                def page_shown():
                    got = window_cells(s.shot(), shown_width)[FIRST_ROW - 1:FIRST_ROW - 1 + PAGE_ROWS]
                    last[:] = [(top + y + 1, x + 1, g[x], w[x]) for y, (g, w) in enumerate(zip(got, want))
                               for x in range(80) if g[x] != w[x]]
                    return not last
                try:
                    x_session.wait_until(page_shown, PAGE_WAIT, 'the page')
                except AssertionError:
                    self.fail('%s, rows from %d: %d cells differ (row, column, shown, drawn): %s'
                              % (art.name, top + 1, len(last), last[:5]))
                s.press('Next')


if __name__ == '__main__':
    tw.main()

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
from test_art import CellByCell, rendered_cells, sauce

# The viewer's text window: rows 2 to 24 of the 80x25 screen.
FIRST_ROW, PAGE_ROWS = 2, 23
PAGE_WAIT = 20


def window_letter_width(data):
    """The letters' width the window shows the art at: 8 dots where SAUCE asks
    for them, else the VGA's 9."""
    record = data[-128:]
    return 8 if record.startswith(b'SAUCE00') and record[105] >> 1 & 3 == 1 else 9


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

    def compare(self, art):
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

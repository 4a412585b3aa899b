"""Coloured lines longer than the pane, unwrapped, shifted sideways in vyk beside less -R -S in the same pane:
shifted by the same columns (vyk's Right moves 5, as less's does with -#5), the same characters stand in the same
cells in the colours the mapping of test_pager_colours gives less's."""

import re
import shutil
import tempfile
import unicodedata
from pathlib import Path

import terminal_session as ts
import tmux_server
from test_pager_colours import Pen, cells

SIZE = (80, 24)
SHIFTS = [1, 8, 9, 21]  # presses of Right: 5, 40, 45 and 105 columns


def ruler():
    """Each ten columns name the first of them, in colours that change with long escapes between."""
    return ''.join('\x1b[38;5;%dm%04d|\x1b[1m.....\x1b[22m' % (1 + i % 6, i * 10) for i in range(40))


RULER_TEXT = ''.join('%04d|.....' % (i * 10) for i in range(40))


def coloured_lines():
    lines = [
        ruler(),
        # Set once, before anything the shift passes.
        '\x1b[31m' + ''.join('%03d-' % i for i in range(80)),
        # Set and reset in the part passed, a hyperlink read past.
        '\x1b[32m' + 'g' * 30 + '\x1b[m\x1b]8;;http://example.org/\x1b\\link\x1b]8;;\x1b\\' + 'p' * 30 +
        '\x1b[44;33m' + 'y' * 100 + '\x1b[m|end',
        # man's overstrikes: bold and underlined words.
        ' '.join('B\bBo\bol\bld\bd%d' % i + ' _\bu_\bn_\bd' for i in range(40)),
        # A diff's tabs after a coloured sign.
        '\x1b[32m+\x1b[m\t' + '\t'.join('w%d' % i + 'x' * (i % 7) for i in range(40)),
        # Accented letters and combining marks, which take one column and none.
        '\x1b[35m' + '\u00e9a\u0301' * 60 + '\x1b[m|' + ''.join('%03d.' % i for i in range(30)),
        '\x1b[36m' + '\x1b[7m' + 'reversed ' * 10 + '\x1b[27m' + 'not reversed ' * 10,
        'LAST',
    ]
    return '\n'.join(lines) + '\n'


class PagerShiftColoursTest(ts.TestCase):
    def setUp(self):
        if shutil.which('less') is None:
            self.skipTest('less is missing')
        self.dir = Path(tempfile.mkdtemp(prefix='qx-shift-'))
        self.path = self.dir / 'coloured.txt'
        self.path.write_bytes(coloured_lines().encode('utf-8'))

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def screen_of(self, argv, ready, presses):
        """The pane once the ruler's first row shows the shift's column."""
        name = 'shift-%d' % id(argv)
        self.tmux.start(name, ['env', '-u', 'COLORTERM', 'LC_ALL=C.UTF-8', 'LESS=', 'LESSOPEN=',
                               'HOME=' + str(self.dir), 'QX_SOUND=bell'] + argv, size=SIZE)
        try:
            self.tmux.wait_for(name, ready, 10)
            self.tmux.send_keys(name, *['Right'] * presses)
            # The ruler's row shows where the shift stands; a screen that never gets there is compared as it is.
            try:
                self.tmux.wait_for(name, '^' + re.escape(RULER_TEXT[5 * presses:5 * presses + 20]), 5)
            except tmux_server.WaitTimeout:
                pass
            return self.tmux.capture(name, escapes=True).split('\n')
        finally:
            self.tmux.kill(name)

    def test_shifted_coloured_lines_match_less(self):
        for presses in SHIFTS:
            with self.subTest(shift=5 * presses):
                self.compare(presses)

    def compare(self, presses):
        vyk = self.screen_of([str(Path(ts.BUILD) / 'vyk'), '--terminal', str(self.path)], r'Line: \(    1\)', presses)
        less = self.screen_of(['less', '-R', '-S', '-#5', '-Ps--ready--', str(self.path)], r'--ready--', presses)
        shown = cells(vyk[1:], Pen.as_vyk_painted)
        wanted = cells(less, Pen.as_less_shown)
        rows = coloured_lines().count('\n') - 1
        compared = 0
        for y in range(rows):
            got, want = shown[y], wanted[y]
            # A combining mark shares its letter's cell; code page 437 has no room for it.
            want = [cell for cell in want if not unicodedata.combining(cell[0])]
            # less marks a cut row's last column.
            if len(want) == SIZE[0] and want[-1][0] == '>':
                want = want[:-1]
            text = ''.join(c for c, _, _ in got[:len(want)]).rstrip()
            self.assertEqual(text, ''.join(c for c, _, _ in want).rstrip(), 'row %d' % (y + 1))
            for x, (c, attr, plain) in enumerate(want):
                if c == ' ' and plain:
                    continue  # vyk clears a row's rest in its text colours
                self.assertEqual('%02X' % got[x][1], '%02X' % attr, 'row %d column %d (%r)' % (y + 1, x + 1, c))
                compared += not plain
        self.assertGreater(compared, 0, 'no coloured cell')


if __name__ == '__main__':
    ts.main()

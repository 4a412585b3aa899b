"""Tabbed text in vyk beside less -R in the same pane: ASCII in the C locale, and UTF-8 with accented and wide
characters before its tabs, plain and coloured, wrapped (vyk's W; less wraps unless told -S) and not, at two sizes.
The first screen's text rows and the last screen's (End in vyk, G in less) hold the same characters in the same
cells."""

import shutil
import tempfile
import time
import unicodedata
from pathlib import Path

import terminal_session as ts

SIZES = [(61, 20), (80, 24)]
# The glyph vyk shows for each column of a character code page 437 lacks.
BOX = '\u25a0'


def tabbed_lines(prefixes, colour):
    """Lines whose tabs fall at many columns, some near and across the panes' edges; the last says LAST."""
    lines = []
    for i in range(70):
        prefix = prefixes[i % len(prefixes)] * (1 + i % 4)
        words = ['w%d' % k + 'x' * (i * k % 7) for k in range(1 + i % 9)]
        body = prefix + '\t' + '\t'.join(words)
        if colour and i % 2:
            body = '\x1b[3%dm%s\x1b[m\t%s' % (1 + i % 6, prefix, '\t'.join(words))
        lines.append(body + ('\t' * (i % 3)) + '|%d' % i)
    lines.append('LAST\tline')
    return '\n'.join(lines) + '\n'


CASES = {
    'C locale plain': ('C', ['ab', 'x', 'tab']),
    'C locale coloured': ('C', ['ab', 'x', 'tab']),
    'UTF-8 plain': ('C.UTF-8', ['\u00e9', 'a\u00e9b', '\u65e5\u672c', 'x\u65e5', '\u00fcber']),
    'UTF-8 coloured': ('C.UTF-8', ['\u00e9', 'a\u00e9b', '\u65e5\u672c', 'x\u65e5', '\u00fcber']),
}


def cell_text(row):
    """A captured row as one character a cell: a wide character as vyk shows it, two boxes."""
    return ''.join(BOX * 2 if unicodedata.east_asian_width(c) in 'WF' else c for c in row)


class PagerTabsTest(ts.TestCase):
    def setUp(self):
        if shutil.which('less') is None:
            self.skipTest('less is missing')
        self.dir = Path(tempfile.mkdtemp(prefix='qx-tabs-'))

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def changed(self, name, before):
        deadline = time.monotonic() + 10
        while self.tmux.capture(name) == before:
            self.assertLess(time.monotonic(), deadline, 'the screen stayed as it was')
            time.sleep(0.05)

    def screens(self, argv, locale, size, ready, keys, first_keys=()):
        """The pane's rows when ready (and changed by first_keys), and after keys once LAST shows."""
        name = 'tabs-%d' % id(argv)
        self.tmux.start(name, ['env', '-u', 'COLORTERM', 'LC_ALL=' + locale, 'LESS=', 'LESSOPEN=',
                               'HOME=' + str(self.dir), 'QX_SOUND=bell'] + argv, size=size)
        try:
            self.tmux.wait_for(name, ready, 10)
            if first_keys:
                before = self.tmux.capture(name)
                self.tmux.send_keys(name, *first_keys)
                self.changed(name, before)
            first = self.tmux.capture(name).split('\n')
            self.tmux.send_keys(name, *keys)
            self.tmux.wait_for(name, r'LAST', 10)
            return first, self.tmux.capture(name).split('\n')
        finally:
            self.tmux.kill(name)

    def test_tabs_stand_where_less_puts_them(self):
        for label, (locale, prefixes) in CASES.items():
            path = self.dir / (label.replace(' ', '-') + '.txt')
            path.write_bytes(tabbed_lines(prefixes, 'coloured' in label).encode('utf-8'))
            for size in SIZES:
                for wrap in (False, True):
                    with self.subTest(label, size=size, wrap=wrap):
                        self.compare(path, locale, size, wrap)

    def compare(self, path, locale, size, wrap):
        vyk = self.screens([str(Path(ts.BUILD) / 'vyk'), '--terminal', str(path)], locale, size,
                           r'Line: \(    1\)', ['End'], first_keys=['W'] if wrap else ())
        less = self.screens(['less', '-R'] + ([] if wrap else ['-S']) + ['-Ps--ready--', str(path)], locale, size,
                            r'--ready--', ['G'])
        # vyk's text window is shorter than less's, under its title row: the first screens agree from the top,
        # the last ones from the file's last row up.
        rows = size[1] - 4
        vyk_last, less_last = (next(y for y, row in enumerate(screen) if row.startswith('LAST'))
                               for screen in (vyk[1], less[1]))
        for which, got, want in (('first', vyk[0][1:1 + rows], less[0][:rows]),
                                 ('last', vyk[1][vyk_last - rows + 1:vyk_last + 1],
                                  less[1][less_last - rows + 1:less_last + 1])):
            for y in range(rows):
                g = cell_text(got[y] if y < len(got) else '').rstrip()
                w = cell_text(want[y] if y < len(want) else '')
                # less marks a row that the pane's edge cuts with '>' in its last column.
                if not wrap and len(w) == size[0] and w.endswith('>'):
                    w, g = w[:-1], g[:size[0] - 1]
                self.assertEqual(g, w.rstrip(), '%s screen, row %d' % (which, y + 1))


if __name__ == '__main__':
    ts.main()

"""vyk as a Linux program's pager, beside less -R in the same pane: git's coloured log and diff, ls's colours and
man's overstrikes, paged and read back cell by cell. The same characters stand in the same cells, and each of
less's colours shows as the PC colour the mapping below gives it."""

import re
import shutil
import subprocess
import tempfile
from pathlib import Path

import terminal_session as ts

# less passes the SGR on; vyk paints PC attributes, which its terminal backend writes as the sixteen colours
# (COLORTERM unset): PC colour c as ANSI colour (c & 0x0A) | (c & 1) << 2 | (c & 4) >> 2, the bright half (8) as
# 90-97 and 100-107. So a less cell with
#
#   | less (tmux's report)              | vyk's PC attribute                      |
#   |-----------------------------------|-----------------------------------------|
#   | default foreground                | light grey, 7                           |
#   | foreground 30-37 (ANSI a)         | PC colour of a                          |
#   | foreground 90-97                  | PC colour of a, bright (| 8)            |
#   | bold (1)                          | the foreground bright (| 8)             |
#   | underline (4), default foreground | cyan, 3 (bright with bold: 11)          |
#   | underline with a colour           | the colour                              |
#   | default background                | black, 0                                |
#   | background 40-47 / 100-107        | PC colour of a (the bright half dropped)|
#   | reverse (7)                       | foreground and background swapped       |
ANSI_TO_PC = [0, 4, 2, 6, 1, 5, 3, 7]
SIZES = [(80, 24), (132, 40)]
SGR = re.compile(r'\x1b\[([0-9;:]*)m')


class Pen:
    def __init__(self):
        self.reset()

    def reset(self):
        self.fg = self.bg = None
        self.bold = self.underline = self.reverse = False

    def apply(self, params):
        p = [int(x) if x else 0 for x in re.split('[;:]', params)] if params else [0]
        i = 0
        while i < len(p):
            v = p[i]
            if v in (38, 48) and i + 2 < len(p) and p[i + 1] == 5:
                colour = p[i + 2]
                colour = ANSI_TO_PC[colour & 7] | (colour & 8) if colour < 16 else -1
                setattr(self, 'fg' if v == 38 else 'bg', colour)
                i += 3
                continue
            if v == 0:
                self.reset()
            elif v in (1, 22):
                self.bold = v == 1
            elif v in (4, 24):
                self.underline = v == 4
            elif v in (7, 27):
                self.reverse = v == 7
            elif v == 39:
                self.fg = None
            elif v == 49:
                self.bg = None
            elif 30 <= v <= 37 or 90 <= v <= 97:
                self.fg = ANSI_TO_PC[v % 10] | (8 if v >= 90 else 0)
            elif 40 <= v <= 47 or 100 <= v <= 107:
                self.bg = ANSI_TO_PC[v % 10] | (8 if v >= 100 else 0)
            i += 1

    def as_less_shown(self):
        """The PC attribute the mapping gives less's cell."""
        fg = 7 if self.fg is None else self.fg
        if self.underline and self.fg is None:
            fg = 3
        if self.bold:
            fg |= 8
        bg = 0 if self.bg is None else self.bg & 7
        if self.reverse:
            fg, bg = (fg & 8) | bg, fg & 7
        return bg << 4 | fg

    def as_vyk_painted(self):
        return (0 if self.bg is None else self.bg & 7) << 4 | (7 if self.fg is None else self.fg)

    def plain(self):
        return self.fg is None and self.bg is None and not (self.bold or self.underline or self.reverse)


def cells(escaped, attribute):
    """capture-pane -e rows -> rows of (character, attribute, plain); tmux carries the pen from row to row."""
    rows, pen = [], Pen()
    for line in escaped:
        row, at = [], 0
        for m in SGR.finditer(line):
            row += [(c, attribute(pen), pen.plain()) for c in line[at:m.start()]]
            pen.apply(m.group(1))
            at = m.end()
        row += [(c, attribute(pen), pen.plain()) for c in line[at:]]
        rows.append(row)
    return rows


# Each input's shell command, run in a git repository of a few commits.
SOURCES = {
    'git log': 'git log -p --color=always',
    'git diff': 'git diff --color=always',
    # dircolors gives no colours for a terminal it does not know, nor ls without them: the input is made with no TERM.
    'ls': 'eval "$(TERM=xterm dircolors -b)"; ls --color=always -l /usr/bin | head -300',
    'man ls': 'MAN_KEEP_FORMATTING=1 MANWIDTH={w} man ls 2>/dev/null',
    'man bash': 'MAN_KEEP_FORMATTING=1 MANWIDTH={w} man bash 2>/dev/null | head -400',
}
REPO = '''set -e
git init -q; git config user.name Tester; git config user.email t@example.org
printf 'int main(void)\\n{\\n\\treturn 0;\\n}\\n' > main.c; printf 'hello\\n' > README
git add .; git commit -qm 'First: a program' 
printf 'int main(void)\\n{\\n\\tputs("hi");  \\n\\treturn 1;\\n}\\n' > main.c; git commit -qam 'Second: it greets'
printf '# hello\\n\\tand more\\n' > README
'''

# A line longer than the panes, for the wrapped rows.
LONG_LINE_COMMITS = '''git commit -qam 'Third: a heading'
printf 'int main(void)\\n{\\n\\treturn 0; /* %s */\\n}\\n' "$(seq -f 'word%02g' -s ' ' 1 30)" > main.c
git commit -qam 'Fourth: a long line in the program'
'''



class PagerColoursTest(ts.TestCase):
    def setUp(self):
        for tool in ('less', 'git', 'man'):
            if shutil.which(tool) is None:
                self.skipTest(tool + ' is missing')
        self.repo = Path(tempfile.mkdtemp(prefix='qx-colours-'))
        subprocess.run(['sh', '-c', REPO], cwd=self.repo, check=True, capture_output=True,
                       env={'PATH': '/usr/bin:/bin', 'HOME': str(self.repo), 'GIT_CONFIG_NOSYSTEM': '1'})

    def tearDown(self):
        shutil.rmtree(self.repo, ignore_errors=True)

    def input_file(self, label, command, width):
        path = self.repo / ('%s-%d.txt' % (label.replace(' ', '-'), width))
        with open(path, 'wb') as out:
            subprocess.run(['sh', '-c', command.format(w=width)], cwd=self.repo, stdout=out, check=True,
                           env={'PATH': '/usr/bin:/bin', 'HOME': str(self.repo), 'LC_ALL': 'C.UTF-8',
                                'GIT_CONFIG_NOSYSTEM': '1'})
        self.assertGreater(path.stat().st_size, 0, label)
        return path

    def screen_of(self, argv, size, ready, keys=(), shown=None):
        name = 'colours-%d' % id(argv)
        self.tmux.start(name, ['env', '-u', 'COLORTERM', 'LC_ALL=C.UTF-8', 'LESS=', 'LESSOPEN=', 'HOME=' + str(self.repo), 'QX_SOUND=bell'] + argv,
                        size=size)
        try:
            self.tmux.wait_for(name, ready, 10)
            if keys:
                self.tmux.send_keys(name, *keys)
                self.tmux.wait_for(name, shown, 10)
            return self.tmux.capture(name, escapes=True).split('\n')
        finally:
            self.tmux.kill(name)

    def test_coloured_text_shows_in_the_cells_and_colours_less_shows_it(self):
        for label, command in SOURCES.items():
            for size in SIZES:
                with self.subTest(label, size=size):
                    self.compare(label, self.input_file(label, command, size[0]), size)

    def test_wrapped_coloured_lines_break_where_less_breaks_them(self):
        # W wraps the lines, as less does unless told -S.
        subprocess.run(['sh', '-c', LONG_LINE_COMMITS], cwd=self.repo, check=True, capture_output=True,
                       env={'PATH': '/usr/bin:/bin', 'HOME': str(self.repo), 'GIT_CONFIG_NOSYSTEM': '1'})
        path = self.input_file('git log long', 'git log -p --color=always', 60)
        self.compare('git log long', path, (60, 24), wrap=True)

    def compare(self, label, path, size, wrap=False):
        vyk = self.screen_of([str(Path(ts.BUILD) / 'vyk'), '--terminal', str(path)], size, r'Line: \(    1\)',
                             keys=['W'] if wrap else (), shown=r'word30')
        less = self.screen_of(['less', '-R'] + ([] if wrap else ['-S']) + ['-Ps--ready--', str(path)], size, r'--ready--')
        # vyk's text window starts under its title row; less's at the top.
        rows = size[1] - 2
        shown = cells(vyk[1:1 + rows], Pen.as_vyk_painted)
        wanted = cells(less[:rows], Pen.as_less_shown)
        compared = 0
        for y in range(rows):
            got, want = shown[y] if y < len(shown) else [], wanted[y] if y < len(wanted) else []
            if '--ready--' in ''.join(c for c, _, _ in want):
                break  # the text ended above less's prompt
            # less marks a cut row's last column; code page 437 lacks some characters, shown as its block.
            if len(want) == size[0] and want[-1][0] == '>':
                want = want[:-1]
            got = [(w[0] if g[0] == '\u25a0' and w[0] > '\u00ff' else g[0], g[1], g[2])
                   for g, w in zip(got, want)] + got[len(want):]
            text = ''.join(c for c, _, _ in got).rstrip()
            self.assertEqual(text[:len(want)], ''.join(c for c, _, _ in want).rstrip(), 'row %d of %s' % (y + 1, label))
            for x, (c, attr, plain) in enumerate(want):
                if c == ' ' and plain:
                    continue  # vyk clears a row's rest in its text colours
                self.assertEqual('%02X' % got[x][1], '%02X' % attr,
                                 'row %d column %d (%r) of %s' % (y + 1, x + 1, c, label))
                compared += not plain
        self.assertGreater(compared, 0, 'no coloured cell in ' + label)


if __name__ == '__main__':
    ts.main()

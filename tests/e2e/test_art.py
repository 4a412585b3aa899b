"""ANSI art in the pager, in tmux, cell by cell against the picture that
ansilove (Debian's renderer of such art) draws of the same file: its
examples, and a file of bright backgrounds made here.

The two fonts' pixels differ, so a cell is compared by its colours: the one
or two colours of the rendered cell against the pager's foreground and
background, where a blank shows its background only and a full block its
foreground only (so a block and a space of swapped colours are alike)."""

import shutil
import subprocess
import tempfile
from collections import Counter
from pathlib import Path

import terminal_session as ts

EXAMPLES = Path('/usr/share/doc/ansilove/examples')
BLANKS = {' ', '\u00a0', '\u2400', ''}
FULL_BLOCK = '\u2588'
CELL_HEIGHT = 16


def sauce(data):
    """(ice, letter width) from a file's SAUCE record; (False, 8) without one."""
    record = data[-128:]
    if len(data) < 128 or not record.startswith(b'SAUCE00'):
        return False, 8
    flags = record[105]
    return bool(flags & 1), 9 if flags >> 1 & 3 == 2 else 8


def sauce_record(width, flags):
    body = b'SAUCE00' + b' ' * 75 + b'20270103' + bytes(4) + bytes([1, 1])
    body += width.to_bytes(2, 'little') + bytes(6) + bytes([0, flags]) + bytes(22)
    return b'\x1a' + body


# Bright backgrounds: white on light red, light cyan on yellow, the blink bit
# of SGR 5 in each; a plain cell between.
ICE_ART = (b'\x1b[0;1;5;37;41m ice \x1b[0m plain \x1b[5;36;1;43m\xdb\xdc\xb0\x1b[0m\r\n'
           b'\x1b[5;47;30mgrey\x1b[0m' + sauce_record(80, 0x01 | 0x02))


def nearest_vga(rgb):
    return min(range(16), key=lambda i: sum((a - b) ** 2 for a, b in zip(ts.VGA[i], rgb)))


def rendered_cells(picture, letter_width):
    """The PNG as rows of cells, each the set of its (at most two) colours."""
    size = subprocess.run(['identify', '-format', '%w %h', str(picture)], check=True,
                          capture_output=True, text=True).stdout.split()
    width, height = int(size[0]), int(size[1])
    raw = subprocess.run(['convert', str(picture), '-depth', '8', 'rgb:-'], check=True,
                         capture_output=True).stdout
    rows = []
    for cy in range(height // CELL_HEIGHT):
        row = []
        for cx in range(width // letter_width):
            counts = Counter()
            for py in range(CELL_HEIGHT):
                start = ((cy * CELL_HEIGHT + py) * width + cx * letter_width) * 3
                line = raw[start:start + letter_width * 3]
                counts.update(line[i:i + 3] for i in range(0, len(line), 3))
            row.append({nearest_vga(tuple(c)) for c, _ in counts.most_common(2)})
        rows.append(row)
    return rows


def shown_colours(char, attr):
    fg, bg = attr & 0x0F, attr >> 4 & 0x0F
    if char in BLANKS:
        return {bg}
    if char == FULL_BLOCK:
        return {fg}
    return {fg, bg}


class CellByCell:
    """The cases either console is compared on, through its compare(art)."""

    def test_the_examples_cell_by_cell(self):
        examples = sorted(EXAMPLES.glob('*/*.ans'))
        if not examples:
            self.skipTest('ansilove ships no examples under %s' % EXAMPLES)
        for art in examples:
            with self.subTest(art.name):
                self.compare(art)

    def test_bright_backgrounds_cell_by_cell(self):
        art = self.work / 'ice.ans'
        art.write_bytes(ICE_ART)
        self.compare(art)


class ArtTest(CellByCell, ts.TestCase):
    def setUp(self):
        for tool in ('ansilove', 'convert', 'identify'):
            if not shutil.which(tool):
                self.skipTest('%s is not installed (scripts/setup.sh installs it)' % tool)
        self.work = Path(tempfile.mkdtemp(prefix='qx-art-'))

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def compare(self, art):
        data = art.read_bytes()
        ice, letter_width = sauce(data)
        picture = self.work / (art.name + '.png')
        options = ['-b', str(letter_width)] + (['-i'] if ice else [])
        subprocess.run(['ansilove', *options, '-o', str(picture), str(art)], check=True,
                       capture_output=True)
        expected = rendered_cells(picture, letter_width)
        rows = len(expected)
        # Room for the whole art between the title row and the status row.
        with self.session('vyk', args=[str(art)], size=(80, rows + 2)) as s:
            s.wait_until(lambda: s.row(1).startswith(' Line: (    1)'), what='the art')
            s.wait_until(lambda: s.attr(rows + 1, 1) is not None, what='the last row')
            cells = s.cells()
            wrong = []
            for y, row in enumerate(expected):
                shown = cells[y + 1]
                for x, colours in enumerate(row):
                    # tmux leaves out a row's trailing blanks: black, as the art's.
                    char, attr = shown[x] if x < len(shown) else (' ', 0x07)
                    if attr is None or shown_colours(char, attr) != colours:
                        wrong.append((y + 1, x + 1, char, attr, colours))
            self.assertEqual(wrong[:5], [], '%d of %d cells differ in %s' % (len(wrong), rows * 80, art.name))
            self.assertEqual(s.row(rows + 2).strip(), '', 'nothing of the art past its rows')


if __name__ == '__main__':
    ts.main()

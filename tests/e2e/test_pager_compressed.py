"""vyk on compressed files and streams: each form, and gzip members joined,
shows the screens the plain file does; a cut stream shows its first part and
says so at its end; --no-decompress shows the bytes as they are."""

import shutil

import terminal_session as ts

TOOLS = ['gzip', 'xz', 'zstd', 'bzip2']
# n.txt and its compressed forms, made by the tools as users make them.
MADE = ('seq -f "line %g of the plain text" 1 3000 > n.txt; gzip -k n.txt; xz -k n.txt; zstd -q n.txt; '
        'bzip2 -k n.txt; { head -n 1000 n.txt | gzip; tail -n +1001 n.txt | gzip; } > two.gz; '
        'head -c 6000 n.txt.gz > cut.gz; clear; ')
CUT_NOTE = 'Compressed data cut short: shown up to where it ends.'


def text_rows(s):
    """The screen below the title row, which names the file."""
    return [r.rstrip() for r in s.rows()[1:]]


class CompressedTest(ts.TestCase):
    def screens(self, args, pipe=''):
        """The first screen and the one End shows, of vyk on args."""
        with self.session('vyk', args=args, shell=True, prelude=MADE + pipe) as s:
            s.wait_until(lambda: 'Line: (    1)' in s.row(1) and s.row(2).strip(), what='the first screen')
            first = text_rows(s)
            s.press('End')
            s.wait_until(lambda: 'Line: (    1)' not in s.row(1), what='the end')
            s.wait_until(lambda: any(r.startswith('line 3000 ') for r in s.rows()), what='the last line')
            last = text_rows(s)
            s.press('q')
            s.wait_until(lambda: 'Line: (' not in s.row(1), what='the shell again')
            return first, last

    def test_each_form_and_joined_members_show_the_plain_file_s_screens(self):
        missing = [t for t in TOOLS if not shutil.which(t)]
        if missing:
            self.skipTest('no ' + ', '.join(missing))
        plain = self.screens(['n.txt'])
        self.assertEqual(plain[0][0], 'line 1 of the plain text')
        for args, pipe in [(['n.txt.gz'], ''), (['n.txt.xz'], ''), (['n.txt.zst'], ''), (['n.txt.bz2'], ''),
                           (['two.gz'], ''), ([], 'cat n.txt.xz | ')]:
            with self.subTest(args or pipe):
                self.assertEqual(self.screens(args, pipe), plain)

    def test_a_cut_stream_shows_its_first_part_and_a_line_at_its_end(self):
        if not shutil.which('gzip'):
            self.skipTest('no gzip')
        with self.session('vyk', args=['cut.gz'], shell=True, prelude=MADE) as s:
            s.wait_until(lambda: s.row(2).rstrip() == 'line 1 of the plain text', what='the first part')
            s.press('End')
            s.wait_for_text(CUT_NOTE)
            self.assertTrue(any(r.startswith('line ') for r in s.rows()[1:-1]))
            # A key takes the line away; it is said once.
            s.press('Home')
            s.wait_until(lambda: s.row(2).rstrip() == 'line 1 of the plain text', what='the top again')
            self.assertNotIn(CUT_NOTE, '\n'.join(s.rows()))
            s.press('q')
            s.wait_until(lambda: 'Line: (' not in s.row(1), what='the shell again')

    def test_no_decompress_shows_the_bytes_as_they_are(self):
        if not shutil.which('gzip'):
            self.skipTest('no gzip')
        with self.session('vyk', args=['--no-decompress', 'n.txt.gz'], shell=True, prelude=MADE) as s:
            s.wait_until(lambda: 'Line: (    1)' in s.row(1) and s.row(2).strip(), what='the first screen')
            self.assertNotIn('line 1 of the plain text', '\n'.join(s.rows()))
            # The gzip header names the file it was made of.
            self.assertIn('n.txt', s.row(2))
            s.press('q')
            s.wait_until(lambda: 'Line: (' not in s.row(1), what='the shell again')


if __name__ == '__main__':
    ts.main()

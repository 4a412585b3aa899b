"""vyk following a file as tail -f does, numbering the lines after End, and
printing a text that fits one screen with -F."""

import os
import re

import terminal_session as ts


def line_number(s):
    """The number on the title row, whatever its width; None while blank."""
    m = re.search(r'Line: \( *(\d*)\)', s.row(1))
    return int(m.group(1)) if m and m.group(1) else None


def text_rows(s):
    return [r.rstrip() for r in s.rows()[1:23]]


def append(path, lines):
    with open(path, 'a') as f:
        f.write(''.join(line + '\n' for line in lines))


class FollowTest(ts.TestCase):
    def test_end_shows_what_is_there_now_and_t_follows_growth_rotation_and_truncation(self):
        with self.session('vyk', args=['grow.txt'], shell=True,
                          prelude='seq -f "line %g" 1 5 > grow.txt; ') as s:
            grow = s.disk / 'grow.txt'
            s.wait_until(lambda: s.row(6) == 'line 5', what='the first screen')
            append(grow, ['line %d' % n for n in range(6, 56)])
            s.press('End')
            s.wait_until(lambda: s.row(23) == 'line 55', what='the lines added since the opening')
            self.assertEqual(line_number(s), 34)

            s.press('t')
            s.wait_until(lambda: 'Following' in s.row(25), what='follow mode')
            append(grow, ['line 56'])
            s.wait_until(lambda: s.row(23) == 'line 56', what='a line added while following')

            # Rotated: the old file is read to its end, then the new one.
            append(grow, ['line 57'])
            os.rename(grow, s.disk / 'grow.1')
            append(grow, ['new 1', 'new 2'])
            s.wait_until(lambda: 'new 2' in text_rows(s), what='the file rotated in')
            self.assertNotIn('line 57', text_rows(s))
            append(grow, ['new 3'])
            s.wait_until(lambda: text_rows(s)[:4] == ['new 1', 'new 2', 'new 3', ''], what='the new file growing')

            # Copied, then cut short in place.
            with open(grow, 'r+') as f:
                f.truncate(0)
            append(grow, ['cut 1'])
            s.wait_until(lambda: text_rows(s)[:2] == ['cut 1', ''], what='the file cut short')

            # A key ends following and does nothing else: Up does not move.
            before = s.rows()[1:24]
            s.press('Up')
            s.wait_until(lambda: 'Following' not in s.row(25), what='follow mode left')
            append(grow, ['cut 2'])
            self.assertEqual(s.rows()[1:24], before)
            s.press('q')
            s.wait_until(lambda: 'Line: (' not in s.row(1), what='the shell again')

    def test_plus_f_follows_a_pipe_past_what_the_spool_reads_ahead(self):
        # 8 MiB come before the marker, twice what the spool reads ahead of
        # the reads on its own; the input stays open.
        prelude = '(yes | head -c 8M; echo marker; sleep 60) | '
        with self.session('vyk', args=['+F'], shell=True, prelude=prelude) as s:
            s.wait_until(lambda: s.row(23) == 'marker' and 'Following' in s.row(25), timeout=30,
                         what='the end of the pipe so far')
            s.wait_until(lambda: line_number(s) == 4 * 1024 * 1024 + 1 - 21, timeout=30,
                         what='its line counted')
            s.press('Escape')
            s.wait_until(lambda: 'Following' not in s.row(25), what='follow mode left')
            s.press('q')
            s.wait_until(lambda: 'Line: (' not in s.row(1), what='the shell again')

    def test_past_line_99999_the_number_shows_whole_beside_the_name(self):
        with self.session('vyk', args=['numbers.txt'], shell=True, prelude='seq 1 200000 > numbers.txt; ') as s:
            s.wait_until(lambda: line_number(s) == 1, what='the viewer')
            self.assertTrue(s.row(1).rstrip().endswith('0%'), s.row(1))
            s.press('End')
            s.wait_until(lambda: line_number(s) == 199979, what='the number after End')
            self.assertEqual(s.row(23), '200000')
            self.assertIn('Line: (199979)', s.row(1))
            self.assertIn('numbers.txt', s.row(1))
            self.assertTrue(s.row(1).rstrip().endswith('100%'), s.row(1))
            # Moves from there keep the number.
            s.press('Up')
            s.wait_until(lambda: line_number(s) == 199978, what='a line up')
            s.press('q')


class OneScreenTest(ts.TestCase):
    def test_a_text_that_fits_is_printed_and_the_program_ends(self):
        for prelude, args in [('printf "one\\n\\ttwo\\nthree\\n" > three.txt; VYK=-F ', ['three.txt']),
                              ('printf "one\\n\\ttwo\\nthree\\n" | VYK=-F ', []),
                              ('printf "one\\n\\ttwo\\nthree\\n" | ', ['--quit-if-one-screen'])]:
            with self.subTest(prelude), self.session('vyk', args=args, shell=True, prelude=prelude) as s:
                s.wait_for_text('three')
                s.type('echo status $?')
                s.press('Enter')
                s.wait_for_text('status 0')
                rows = [r.rstrip() for r in s.rows()]
                at = rows.index('one')
                self.assertEqual(rows[at:at + 3], ['one', '        two', 'three'])
                self.assertFalse(any('Line: (' in r for r in rows), rows)
                s.type('stty -a | grep -c " icanon "')
                s.press('Enter')
                s.wait_until(lambda: s.rows()[s.cursor()[1] - 2].strip() == '1', what='the terminal cooked')

    def test_git_with_vyk_as_its_pager_prints_a_short_log_and_ends(self):
        prelude = ('git init -q repo && cd repo && git -c user.name=Tester -c user.email=t@example.org '
                   'commit -q --allow-empty -m "the only commit" && VYK=-F GIT_PAGER=')
        with self.session('vyk', args=['git', 'log', '-1'], shell=True, prelude=prelude) as s:
            s.wait_for_text('the only commit')
            s.type('echo status $?')
            s.press('Enter')
            s.wait_for_text('status 0')
            rows = [r.rstrip() for r in s.rows()]
            self.assertTrue(any(r.startswith('commit ') for r in rows), rows)
            self.assertFalse(any('Line: (' in r for r in rows), rows)

    def test_a_text_longer_than_the_window_is_paged(self):
        # 23 rows fit the window of 80x25; 24 do not.
        for prelude, args in [('seq 24 > long.txt; VYK=-F ', ['long.txt']), ('seq 24 | VYK=-F ', [])]:
            with self.subTest(prelude), self.session('vyk', args=args, shell=True, prelude=prelude) as s:
                s.wait_until(lambda: line_number(s) == 1 and s.row(24) == '23', what='the pager')
                s.press('q')
                s.wait_until(lambda: 'Line: (' not in s.row(1), what='the shell again')


if __name__ == '__main__':
    ts.main()

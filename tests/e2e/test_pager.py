"""vyk on its own as a pager: the files a shell hands it, any name, and the screen the user had."""

import os
import re
import time
from pathlib import Path

import terminal_session as ts

# Runs the program (typed after it) on the shell's expansion of *.txt.
ON_TEXT_FILES = 'on_text() { "$@" *.txt; }; on_text '


def number(s):
    return s.row(1)[1:14]


def line_number(s):
    """The number on the title row, whatever its width; None while blank."""
    m = re.search(r'Line: \( *(\d*)\)', s.row(1))
    return int(m.group(1)) if m and m.group(1) else None


def sanitized():
    cache = Path(ts.BUILD) / 'CMakeCache.txt'
    return cache.exists() and 'QX_SANITIZE:BOOL=ON' in cache.read_text()


def child_pid(s, command='vyk'):
    """The process id of the pane shell's child named command."""
    shell = int(s.pane_format('#{pane_pid}'))
    with open('/proc/%d/task/%d/children' % (shell, shell)) as f:
        for pid in f.read().split():
            with open('/proc/%s/comm' % pid) as comm:
                if comm.read().strip() == command:
                    return int(pid)
    raise AssertionError('no %s among the shell\'s children' % command)


def peak_rss_kib(s, command='vyk'):
    """The peak resident size of the pane shell's child named command."""
    with open('/proc/%d/status' % child_pid(s, command)) as status:
        for line in status:
            if line.startswith('VmHWM:'):
                return int(line.split()[1])
    raise AssertionError('no peak size for %s' % command)


def spool_size(pid):
    """The length of the unlinked file the viewer spools its input into."""
    fds = '/proc/%d/fd' % pid
    for fd in os.listdir(fds):
        try:
            if 'vyk-spool-' in os.readlink(os.path.join(fds, fd)):
                return os.stat(os.path.join(fds, fd)).st_size
        except FileNotFoundError:
            pass
    raise AssertionError('no spool among the descriptors of %d' % pid)


def running(pid):
    """False once pid has ended, reaped or not."""
    try:
        with open('/proc/%d/stat' % pid) as f:
            return f.read().rsplit(')', 1)[1].split()[0] != 'Z'
    except FileNotFoundError:
        return False


def parse_size(text):
    return int(text[:-1]) << {'M': 20, 'G': 30}[text[-1]]


NUMBERED = 'seq -f "line %g" 1 2000 > n.txt; '


def shows_window(s, size, top):
    """The pager fills the terminal of size with the lines from top on: the
    title row, the text rows, the blank status row, the cursor parked at its end."""
    columns, rows = size
    want = ['line %d' % n for n in range(top, top + rows - 2)]
    return (number(s) == 'Line: (%5d)' % top and [r.rstrip() for r in s.rows()[1:rows - 1]] == want
            and s.row(rows).strip() == '' and s.cursor() == (columns, rows))


class PagerTest(ts.TestCase):
    def test_the_pager_fills_the_terminal_and_a_resize_repaints_at_once_the_top_line_kept(self):
        for size, other in [((80, 24), (120, 40)), ((120, 40), (200, 60)), ((200, 60), (80, 24))]:
            with self.subTest('%dx%d' % size), self.session('vyk', args=['n.txt'], size=size, shell=True,
                                                             prelude=NUMBERED) as s:
                s.wait_until(lambda: shows_window(s, size, 1), what='the first window')
                self.assertNotIn('Please make the terminal larger', '\n'.join(s.rows()))
                s.press('PageDown')
                top = size[1] - 1
                s.wait_until(lambda: shows_window(s, size, top), what='the second window')
                s.resize(*other)
                s.wait_until(lambda: shows_window(s, other, top), what='the window at the new size')
                # Opened at one size, closed at another: what shows is the
                # viewer at the new size, no cell left of the old.
                for opening, closing, shown in [(['?'], ['Escape'], 'the keys of the pager'), (['f'], ['Escape'], 'Find:'),
                                                (['f', 'zzz', 'Enter'], ['Space'], 'Not found.')]:
                    s.resize(*size)
                    s.wait_until(lambda: shows_window(s, size, top), what='the window back at its size')
                    for key in opening:
                        (s.type if key == 'zzz' else s.press)(key)
                    s.wait_for_text(shown)
                    s.resize(*other)
                    time.sleep(0.2)
                    s.press(*closing)
                    s.wait_until(lambda: shows_window(s, other, top), what='the viewer after %s' % opening[0])
                s.press('q')
                s.wait_until(lambda: 'Line: (' not in s.row(1), what='the shell again')

    def test_a_find_text_longer_than_a_short_row_scrolls_within_it_and_is_searched_whole(self):
        text = 'the quick brown fox jumps over the lazy dog again'  # the field's most, 49
        prelude = ('{ seq -f "line %%g" 1 500; echo "DECOY %s"; seq -f "line %%g" 501 1000; echo "HIT %s"; '
                   'seq -f "line %%g" 1001 2000; } > n.txt; ' % (text[:40], text))
        with self.session('vyk', args=['n.txt'], size=(40, 12), shell=True, prelude=prelude) as s:
            s.wait_until(lambda: shows_window(s, (40, 12), 1), what='the first window')
            above = s.rows()[:11]
            s.press('f')
            s.wait_for_text('Find:')
            s.type(text)
            # The field holds the text's end, the cursor after it in the last
            # column; no row above moved.
            s.wait_until(lambda: s.row(12).rstrip() == 'Find: ' + text[16:] and s.cursor() == (40, 12),
                         what='the end of the text in the field')
            self.assertEqual(s.rows()[:11], above)
            s.press('Home')
            s.wait_until(lambda: s.row(12) == 'Find: ' + text[:33] and s.cursor() == (7, 12),
                         what='the start of the text in the field')
            s.press('Enter')
            s.wait_until(lambda: any(r.startswith('HIT the') for r in s.rows()[1:11]), what='the hit')
            self.assertFalse(any(r.startswith('DECOY') for r in s.rows()[1:11]))
            self.assertEqual(s.row(12).strip(), '')
            s.press('q')
            s.wait_until(lambda: 'Line: (' not in s.row(1), what='the shell again')

    def test_a_dotfile_and_a_directory(self):
        with self.session('vyk', args=['.bashrc'], shell=True, prelude='echo "alias ll=ls" > .bashrc; ') as s:
            s.wait_until(lambda: number(s) == 'Line: (    1)', what='the viewer')
            self.assertIn('alias ll=ls', s.row(2))
            self.assertIn('.bashrc', s.row(1))
            s.press('q')
            s.wait_until(lambda: 'Line: (' not in s.row(1), what='the shell again')
        with self.session('vyk', args=['QUARRX']) as s:
            s.wait_for_text('vyk: QUARRX is a directory')
            self.assertEqual(s.wait_for_exit(), 1)

    def test_files_from_the_shell_page_with_colon_n_and_p_each_named(self):
        with self.session('vyk', shell=True, prelude='printf "first\\n" > a.txt; printf "second\\n" > b.txt; '
                          'printf "third\\n" > c.txt; ' + ON_TEXT_FILES) as s:
            s.wait_until(lambda: number(s) == 'Line: (    1)', what='the viewer')
            for keys, text, name in [((), 'first', 'a.txt'), ((':', 'n'), 'second', 'b.txt'),
                                     ((':', 'n'), 'third', 'c.txt'), ((':', 'p'), 'second', 'b.txt'),
                                     (('p',), 'first', 'a.txt')]:
                for key in keys:
                    s.press(key)
                s.wait_until(lambda: s.row(2).startswith(text), what=text)
                self.assertIn(name, s.row(1))
                self.assertNotIn('Quarrix', s.row(1))

    def test_the_screen_before_comes_back_and_with_keep_screen_the_last_stays(self):
        for args in [['README.DOC'], ['-X', 'README.DOC'], ['--keep-screen', 'README.DOC']]:
            kept = args[0] != 'README.DOC'
            with self.session('vyk', args=args, shell=True, prelude='seq 101 105; ') as s:
                s.wait_until(lambda: number(s) == 'Line: (    1)', what='the viewer')
                s.press('PgDn')
                s.wait_until(lambda: number(s) != 'Line: (    1)', what='the second page')
                last = s.rows()[:24]
                s.press('q')
                if kept:
                    # The viewer's last screen stays, the prompt on its last row;
                    # the lines from before went up into the history, whole.
                    s.wait_until(lambda: s.row(25).startswith('$'), what='the prompt below the screen')
                    self.assertEqual(s.rows()[:24], last, args)
                    history = s.tmux.cmd('capture-pane', '-p', '-S', '-', '-E', '-1', '-t', s.tmux.panes[s.name])
                    self.assertTrue(any(h.startswith('$ seq 101 105; ') for h in history), (args, history))
                    self.assertEqual([h for h in history if h.startswith('10')],
                                     ['101', '102', '103', '104', '105'], (args, history))
                else:
                    s.wait_until(lambda: 'Line: (' not in s.row(1), what='the shell again')
                    screen = '\n'.join(s.rows())
                    self.assertIn('103', screen, (args, screen))
                    self.assertIn('seq 101 105', s.row(1), (args, screen))
                s.type('echo status $?')
                s.press('Enter')
                s.wait_for_text('status 0')

    def test_a_pipe_pages_and_end_shows_its_last_lines(self):
        with self.session('vyk', shell=True, prelude='seq 1 100000 | ') as s:
            s.wait_until(lambda: number(s) == 'Line: (    1)', what='the viewer')
            self.assertEqual(s.row(2).split(), ['1'])
            self.assertIn('(standard input)', s.row(1))
            s.press('End')
            s.wait_until(lambda: s.row(23).startswith('100000'), what='the last line')
            s.press('q')
            s.type('echo status ${PIPESTATUS[1]}')
            s.press('Enter')
            s.wait_for_text('status 0')

    # The most the spool holds on the first screen: its read-ahead of 4 MiB
    # past the furthest byte read (a block there), with room for the sample.
    SPOOL_BOUND = 4 * 1024 * 1024 + 64 * 1024

    def test_input_without_end_is_read_only_as_far_as_the_user_goes(self):
        with self.session('vyk', shell=True, prelude='yes | ') as s:
            s.wait_until(lambda: number(s) == 'Line: (    1)', what='the viewer')
            pid = child_pid(s)
            time.sleep(5)
            self.assertLessEqual(spool_size(pid), self.SPOOL_BOUND)
            # End reads on for as long as it waits, and a key stops it there.
            s.press('End')
            s.wait_for_text('Waiting for the rest of the input')
            time.sleep(2)
            self.assertGreater(spool_size(pid), self.SPOOL_BOUND)
            s.press('Space')
            s.wait_until(lambda: 'Waiting' not in s.row(25), what='the wait to stop')
            readings = [spool_size(pid)]
            def stopped_growing():
                time.sleep(1)
                readings.append(spool_size(pid))
                return readings[-1] == readings[-2]
            s.wait_until(stopped_growing, timeout=10, what='the spool to stop growing')
            self.assertEqual(s.row(23), 'y')
            s.press('q')
            s.wait_until(lambda: not running(pid), timeout=2, what='the viewer to end')

    def test_paging_on_from_where_the_input_had_come_to_shows_what_came_since(self):
        with self.session('vyk', shell=True, prelude='mkfifo go; (seq 1 30; read x < go; seq 31 100) | ') as s:
            s.wait_until(lambda: number(s) == 'Line: (    1)', what='the viewer')
            s.press('PgDn')
            s.wait_until(lambda: number(s) == 'Line: (   24)', what='the last page of what came')
            self.assertEqual([s.row(8), s.row(9)], ['30', ''])
            pid = child_pid(s)
            (s.disk / 'go').write_text('\n')
            everything = len(''.join('%d\n' % i for i in range(1, 101)))
            s.wait_until(lambda: spool_size(pid) == everything, what='the rest in the spool')
            s.press('PgDn')
            s.wait_until(lambda: s.row(2) == '31', what='the page after')
            self.assertEqual([number(s), s.row(24)], ['Line: (   31)', '53'])

    def test_dash_dev_stdin_and_a_process_substitution_page_their_input(self):
        for prelude, args, title in [('seq 1 50 | ', ['-'], '(standard input)'),
                                     ('seq 1 50 | ', ['/dev/stdin'], '/dev/stdin'),
                                     ('on_seq() { "$@" <(seq 1 50); }; on_seq ', [], '/dev/fd/')]:
            with self.session('vyk', args=args, shell=True, prelude=prelude) as s:
                s.wait_until(lambda: number(s) == 'Line: (    1)', what='the viewer on %s' % title)
                self.assertIn(title, s.row(1))
                s.press('End')
                s.wait_until(lambda: s.row(23) == '50', what='the end of %s' % title)
                s.press('q')

    def test_end_on_a_pipe_that_goes_quiet_waits_until_a_key(self):
        with self.session('vyk', shell=True, prelude='(echo first; sleep 30) | ') as s:
            s.wait_until(lambda: s.row(2).startswith('first'), what='the first line')
            s.press('End')
            s.wait_for_text('Waiting for the rest of the input')
            s.press('Space')
            s.wait_until(lambda: 'Waiting' not in s.row(25), timeout=2, what='the wait to stop')
            self.assertTrue(s.row(2).startswith('first'), s.row(2))
            s.press('Down')  # the viewer takes keys again
            s.press('q')
            s.wait_until(lambda: 'Line: (' not in s.row(1), timeout=2, what='the viewer to end')

    def test_no_name_on_a_terminal_is_the_usage_and_output_to_a_pipe_copies(self):
        # Rows enough for the message above the whole usage.
        with self.session('vyk', size=(80, 30)) as s:
            s.wait_for_text('vyk: no NAME to view')
            self.assertEqual(s.wait_for_exit(), 2)
        with self.session('vyk', args=['README.DOC'], shell=True,
                          prelude='to_pipe() { "$@" | tail -n 1 | sed "s/^/got: /"; }; to_pipe ') as s:
            s.wait_until(lambda: any(r.startswith('got:') and r.endswith('Enjoy the game!') for r in s.rows()),
                         what='the last line copied')
            self.assertNotIn('Line: (', s.row(1))

    def test_memory_stays_flat_however_long_the_pipe(self):
        peaks = {}
        for size in ['256M', '2G']:
            with self.session('vyk', shell=True, prelude='(yes | head -c %s; echo end-of-%s) | ' % (size, size)) as s:
                s.wait_until(lambda: number(s) == 'Line: (    1)', what='the viewer')
                s.press('End')
                # End waits for the rest; the number of its top line is
                # counted then: yes's lines, the last one, less the 21 shown
                # below the top.
                top = parse_size(size) // 2 + 1 - 21
                s.wait_until(lambda: line_number(s) == top and 'Waiting' not in s.row(25), timeout=120,
                             what='the end of %s' % size)
                self.assertEqual(s.row(23), 'end-of-' + size)
                peaks[size] = peak_rss_kib(s)
                s.press('q')
        # The sanitizers' allocator and shadow pages move the peak by some pages
        # on a busy machine: what the user holds is measured in the plain builds.
        # Two runs of one size differ by up to 150 KiB (when the read-ahead
        # helpers start, what the allocator hands out first), so flat is within
        # 512 KiB; anything that grew with the input would be megabytes over.
        if not sanitized():
            self.assertLessEqual(peaks['2G'], peaks['256M'] + 512, peaks)

    # The numbers 000 to 099 in one line of 300 characters.
    LONG_LINE = ''.join('%03d' % n for n in range(100))

    def test_shift_with_left_and_right_moves_half_a_screen_as_ctrl_does(self):
        with self.session('vyk', args=['long.txt'], shell=True,
                          prelude="seq -f '%03g' 0 99 | tr -d '\\n' > long.txt; echo >> long.txt; ") as s:
            s.wait_until(lambda: number(s) == 'Line: (    1)', what='the viewer')
            self.assertEqual(s.row(2), self.LONG_LINE[:80])
            # Each key after Shift reads the modifiers its own bytes carried.
            for key, shift in [('Right', 5), ('S-Right', 45), ('Right', 50), ('C-Right', 90), ('S-Left', 50),
                               ('Left', 45), ('S-Left', 5)]:
                s.press(key)
                s.wait_until(lambda: s.row(2) == self.LONG_LINE[shift:shift + 80],
                             what='the shift to %d after %s' % (shift, key))

    UTF8_TEXT = ('caf\u00e9, na\u00efve, \u00c5ngstr\u00f6m\n'
                 '\u250c\u2500\u2510\n'
                 '\u65e5\u672c\u8a9e after\n'
                 'e\u0301x after\n').encode()

    def test_utf8_text_shows_as_the_pcs_glyphs(self):
        with self.session('vyk', args=['notes.txt'], shell=True,
                          prelude="printf '%s' > notes.txt; " % self.UTF8_TEXT.decode().replace('\n', '\\n')) as s:
            s.wait_until(lambda: number(s) == 'Line: (    1)', what='the viewer')
            self.assertEqual(s.row(2), 'caf\u00e9, na\u00efve, \u00c5ngstr\u00f6m')
            self.assertEqual(s.row(3), '\u250c\u2500\u2510')
            self.assertEqual(s.row(4), '\u25a0\u25a0\u25a0\u25a0\u25a0\u25a0 after')  # two a character
            self.assertEqual(s.row(5), 'ex after')  # the accent takes no column
            s.press('Right')
            s.wait_until(lambda: s.row(2) == ' na\u00efve, \u00c5ngstr\u00f6m', what='the shift by 5')
            self.assertEqual(s.row(4), '  after')  # the cut character is a blank, never half of it

    # Pages of a short line and eleven lines of 79 columns of text and a CJK
    # character that would start in column 80: wrapped, it opens the second
    # row of its line, and each page holds its 23 rows whole.
    WIDE_LINES = ('wide() { for i in $(seq -w $1 $2); do printf "$i"; printf "\\303\\251%.0s" $(seq 77); '
                  'printf "\\346\\227\\245tail\\n"; done; }; '
                  '(echo title; wide 1 11; echo middle; wide 12 22; echo end) > wide.txt; ')

    def test_wrapped_utf8_rows_hold_80_columns_the_same_down_and_up(self):
        with self.session('vyk', args=['wide.txt'], shell=True, prelude=self.WIDE_LINES) as s:
            s.wait_until(lambda: number(s) == 'Line: (    1)', what='the viewer')
            s.press('w')
            first = lambda n: n + '\u00e9' * 77
            second = '\u25a0\u25a0tail'
            s.wait_until(lambda: s.row(4) == second, what='the wrapped rows')
            self.assertEqual([s.row(2), s.row(3), s.row(23), s.row(24)], ['title', first('01'), first('11'), second])
            s.press('Down')
            s.wait_until(lambda: s.row(2) == first('01'), what='a row down')
            self.assertEqual(s.row(24), 'middle')
            s.press('Up')
            s.wait_until(lambda: s.row(2) == 'title', what='a row up')
            self.assertEqual(s.row(24), second)
            s.press('PgDn')
            s.wait_until(lambda: s.row(2) == 'middle', what='the next page')
            self.assertEqual([s.row(3), s.row(4), s.row(24)], [first('12'), second, second])
            s.press('PgUp')
            s.wait_until(lambda: s.row(2) == 'title', what='the first page again')
            self.assertEqual(s.row(3), first('01'))
            s.press('End')
            s.wait_until(lambda: s.row(23) == 'end', what='the end')
            self.assertEqual([s.row(21), s.row(22)], [first('22'), second])
            s.press('PgUp')
            s.wait_until(lambda: s.row(23) != 'end', what='the page before the end')
            for y in range(2, 25):
                row = s.row(y)
                self.assertTrue(row in ('title', 'middle', second) or row == first(row[:2]) and row[:2].isdigit(), row)

    def test_a_byte_that_is_not_utf8_is_its_glyph_in_reverse_video(self):
        with self.session('vyk', args=['--encoding=utf-8', 'mixed.txt'], shell=True,
                          prelude="printf 'caf\\303\\251 \\233 cents\\n' > mixed.txt; ") as s:
            s.wait_until(lambda: number(s) == 'Line: (    1)', what='the viewer')
            self.assertEqual(s.row(2), 'caf\u00e9 \u00a2 cents')
            # The pager's text is light grey, the byte its colours swapped.
            self.assertEqual(s.attr(2, 6), 0x70)
            self.assertEqual(s.attr(2, 8), 0x07)
        with self.session('vyk', args=['--encoding=cp437', 'mixed.txt'], shell=True,
                          prelude="printf 'caf\\303\\251\\n' > mixed.txt; ") as s:
            s.wait_until(lambda: number(s) == 'Line: (    1)', what='the viewer')
            self.assertEqual(s.row(2), 'caf\u251c\u2310')


if __name__ == '__main__':
    ts.main()

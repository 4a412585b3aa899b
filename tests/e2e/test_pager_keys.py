"""less's keys in vyk, step by step beside less itself at the same pane size on the same numbered lines: the same
top line after each step (the same last line where the step goes to the end: less's text has one row more)."""

import shutil
import unittest

import terminal_session as ts

MAKE_FILES = 'seq 1000 | sed "s/^/line /" > n.txt; printf "bravo\\n" > b.txt; '
# The pane runs less in place of vyk, whose name, typed after, is only a comment. -z-2: less pages by vyk's text
# window, 23 rows of the pane's 25, as vyk's b and z do.
LESS_INSTEAD = 'exec env -u LESS -u LESSOPEN LESSHISTFILE=- less -z-2 n.txt b.txt # '

# (keys for vyk, keys for less, which line to compare). A key name in KEYS is pressed, anything else typed.
KEYS = {'Enter', 'Escape'}
TOP, LAST = 'top', 'last'
STEPS = [
    (['j'], None, TOP),
    (['5j'], None, TOP),
    (['k'], None, TOP),
    (['3y'], None, TOP),
    (['e'], None, TOP),
    (['d'], None, TOP),
    (['u'], None, TOP),
    (['500g'], None, TOP),
    (['b'], None, TOP),
    (['2b'], None, TOP),
    (['z'], None, TOP),
    (['/99', 'Enter'], None, TOP),
    (['n'], None, TOP),
    (['n'], None, TOP),
    (['N'], None, TOP),
    # The backward search: backslash in vyk (? is its help), ? in less; no line on the screen holds the text, so
    # less's start at the screen's foot and vyk's above its top find the same line.
    (['\\55', 'Enter'], ['?55', 'Enter'], TOP),
    (['n'], None, TOP),
    (['N'], None, TOP),
    (['2n'], None, TOP),
    (['50%'], None, TOP),
    (['G'], None, LAST),
    (['g'], None, TOP),
    (['990G'], None, TOP),
    (['<'], None, TOP),
    (['>'], None, LAST),
    (['25%'], None, TOP),
    (['12g'], None, TOP),
    (['y'], None, TOP),
    (['0G'], None, LAST),
    (['0g'], None, TOP),
    ([':n'], None, TOP),
    ([':p'], None, TOP),
]


def shown(s, first_text_row, which):
    # vyk's text starts on row 2 below its title row, less's on row 1; both end on row 24.
    return s.row(first_text_row if which == TOP else 24).strip()


def send(s, keys):
    for k in keys:
        if k in KEYS:
            s.press(k)
        else:
            s.type(k)


@unittest.skipUnless(shutil.which('less'), 'no less to compare with')
class PagerKeysTest(ts.TestCase):
    def test_each_key_moves_as_in_less(self):
        with self.session('vyk', args=['n.txt', 'b.txt'], shell=True, prelude=MAKE_FILES) as vyk, \
                self.session('vyk', shell=True, prelude=MAKE_FILES + LESS_INSTEAD) as less:
            vyk.wait_until(lambda: shown(vyk, 2, TOP) == 'line 1', what='vyk')
            less.wait_until(lambda: shown(less, 1, TOP) == 'line 1', what='less')
            before = ('line 1', 'line 1')
            for vyk_keys, less_keys, which in STEPS:
                send(vyk, vyk_keys)
                send(less, less_keys or vyk_keys)
                step = ' '.join(vyk_keys)
                # Both moved, and to the same line.
                vyk.wait_until(lambda: shown(vyk, 2, which) != before[0] or which == LAST, what='vyk after ' + step)
                less.wait_until(lambda: shown(less, 1, which) == shown(vyk, 2, which),
                                what='less at vyk\'s line %r after %s' % (shown(vyk, 2, which), step))
                before = (shown(vyk, 2, TOP), shown(less, 1, TOP))
            vyk.type('=')
            vyk.wait_until(lambda: vyk.row(25).startswith('n.txt (file 1 of 2) line 1 byte'), what='the position')
            vyk.press('q')
            less.type('q')


if __name__ == '__main__':
    ts.main()

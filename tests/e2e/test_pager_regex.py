"""vyk's / and backslash with a regular expression in tmux: forwards and back, n and N, the match shown apart from
the rest of its line; a text that is no expression found as itself; a UTF-8 line with an invalid byte matched."""

import unittest

import terminal_session as ts

# Lines 100 and 300 match q.-menu; line 200 holds the literal -menu but no match.
MAKE_FILE = ('seq 400 | sed -e "s/^/line /" -e "100s/$/ the qx-menu/" -e "200s/$/ a q-menu/" '
             '-e "300s/$/ qz-menu too/" -e "350s/$/ a(b/" > m.txt; '
             "printf 'one\\n\\377 bad then q\\303\\251-menu \\376\\nthree\\n' > u.txt; ")


def top(s):
    return s.row(2).strip()


class PagerRegexTest(ts.TestCase):
    def search(self, s, key, text, expected):
        s.type(key + text)
        s.press('Enter')
        s.wait_until(lambda: top(s) == expected, what='%r after %s%s (top %r)' % (expected, key, text, top(s)))

    def again(self, s, key, expected):
        s.type(key)
        s.wait_until(lambda: top(s) == expected, what='%r after %s (top %r)' % (expected, key, top(s)))

    def test_forwards_and_back_with_n_and_n(self):
        with self.session('vyk', args=['m.txt'], shell=True, prelude=MAKE_FILE) as s:
            s.wait_until(lambda: top(s) == 'line 1', what='the viewer')
            self.search(s, '/', 'q.-menu', 'line 100 the qx-menu')
            # The match stands out from the rest of its line.
            at = s.row(2).index('qx-menu') + 1
            self.assertNotEqual(s.attr(2, at), s.attr(2, 1))
            self.assertEqual(s.attr(2, at), s.attr(2, at + 6))
            self.again(s, 'n', 'line 300 qz-menu too')
            self.again(s, 'N', 'line 100 the qx-menu')
            s.type('G')
            s.wait_until(lambda: s.row(24).strip() == 'line 400', what='the end')
            self.search(s, '\\', 'q.-menu', 'line 300 qz-menu too')
            self.again(s, 'n', 'line 100 the qx-menu')
            self.again(s, 'N', 'line 300 qz-menu too')
            # No valid expression: the text itself.
            s.type('g')
            s.wait_until(lambda: top(s) == 'line 1', what='the start')
            self.search(s, '/', 'a(b', 'line 350 a(b')
            s.type('q')

    def test_an_expression_requiring_no_text_both_ways(self):
        with self.session('vyk', args=['m.txt'], shell=True, prelude=MAKE_FILE) as s:
            s.wait_until(lambda: top(s) == 'line 1', what='the viewer')
            self.search(s, '/', '(qx-menu|qz-menu)', 'line 100 the qx-menu')
            self.again(s, 'n', 'line 300 qz-menu too')
            s.type('G')
            s.wait_until(lambda: s.row(24).strip() == 'line 400', what='the end')
            self.search(s, '\\', '(qx-menu|qz-menu)', 'line 300 qz-menu too')
            self.again(s, 'n', 'line 100 the qx-menu')
            s.type('q')

    def test_a_utf8_line_with_invalid_bytes_is_matched(self):
        with self.session('vyk', args=['--encoding=utf-8', 'u.txt'], shell=True, prelude=MAKE_FILE) as s:
            s.wait_until(lambda: top(s) == 'one', what='the viewer')
            self.search(s, '/', 'q.-menu', s.row(3).strip())
            self.assertIn('q\u00e9-menu', top(s))
            s.type('q')


if __name__ == '__main__':
    ts.main()
